/*
 * Checks when coroutines started on a Behaviour resume, what ends them and what they allocate. The
 * small routines below note the frame count, or a tick, around their waits; the tests start them
 * on a Host component, step a TestWorld and read back how many entries were made and in which
 * frames. The routines write through references to the test's locals, so those must stay alive for
 * as long as a routine can still run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

struct Host : Behaviour {};

// One entry means the routine has reached its wait, two that the wait has ended. The wait is taken
// by value, so it lives in the coroutine's own frame and not in a temporary of the caller.
Routine Record(std::vector<int64_t>& frames, RoutineWait wait) {
    frames.push_back(Time::frameCount());
    co_await std::move(wait);
    frames.push_back(Time::frameCount());
}

Routine Inner(std::vector<int64_t>& frames) {
    co_await NextFrame();
    frames.push_back(Time::frameCount());
}

// The minus sign marks the entry as the outer routine's, so that the test can tell the two writers
// of the list apart.
Routine Outer(std::vector<int64_t>& frames) {
    co_await Inner(frames);
    frames.push_back(-Time::frameCount());
}

Routine Tick(int& ticks) {
    co_await NextFrame();
    ++ticks;
}

// One start needs two coroutine frames, this one and the awaited Tick's, so the allocation test
// covers nested routines too.
Routine TwoTicks(int& ticks) {
    co_await NextFrame();
    ++ticks;
    co_await Tick(ticks);
}

}  // namespace

// A looping UI animation starts a routine on every turn: once the first turn has run, the next allocate nothing.
TEST(Routine, ARoutineStartedAgainAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers see every frame allocated";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizers see every frame allocated";
#endif
#endif
    ASSERT_TRUE(AllocationCounter::IsInstalled());
    TestWorld w;
    auto* host = w.Create("h")->AddComponent<Host>();
    w.Step(2);
    int ticks = 0;
    for (int turn = 0; turn < 5; ++turn) {
        AllocationScope scope;
        host->StartRoutine(TwoTicks(ticks));
        w.Step(3);
        // Each turn adds one tick here and one in the nested routine: 2 after turn 0, 10 after
        // turn 4. The check also proves that a turn's routine has finished before the next one
        // starts.
        ASSERT_EQ(ticks, 2 * (turn + 1)) << "turn " << turn;
        if (turn > 0) {
            EXPECT_EQ(scope.allocations(), 0) << "turn " << turn;
        }
    }
}

TEST(Routine, AWaitOfZeroResumesOnTheNextFrame) {
    TestWorld w;
    auto* host = w.Create("h")->AddComponent<Host>();
    w.Step(2);
    std::vector<int64_t> frames;
    host->StartRoutine(Record(frames, WaitSeconds(0)));
    ASSERT_EQ(frames.size(), 1u) << "a routine runs at once up to its first wait";
    w.Step();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST(Routine, ScaledWaitsFreezeAtTimeScaleZeroRealWaitsDoNot) {
    TestWorld w(0.1f);
    auto* host = w.Create("h")->AddComponent<Host>();
    std::vector<int64_t> scaled, real;
    host->StartRoutine(Record(scaled, WaitSeconds(0.25)));
    host->StartRoutine(Record(real, WaitRealSeconds(0.25)));
    // Both routines are already waiting when the scale drops. Ten steps of 0.1 s make 1 s of real
    // time, well past 0.25 s, while scaled time stands still.
    Time::SetTimeScale(0);
    w.Step(10);
    EXPECT_EQ(scaled.size(), 1u);
    EXPECT_EQ(real.size(), 2u);
    Time::SetTimeScale(1);
    w.Step(2);
    EXPECT_EQ(scaled.size(), 1u) << "0.2 s of 0.25 s";
    // The third step brings scaled time to 0.3 s, past the 0.25 s asked for.
    w.Step(1);
    EXPECT_EQ(scaled.size(), 2u);
}

TEST(Routine, EndsWithItsOwnerOrTheOwnersActivity) {
    TestWorld w;
    SceneObject* a = w.Create("a");
    SceneObject* b = w.Create("b");
    std::vector<int64_t> fa, fb, fc;
    a->AddComponent<Host>()->StartRoutine(Record(fa, WaitSeconds(0.05)));
    Host* hb = b->AddComponent<Host>();
    hb->StartRoutine(Record(fb, WaitSeconds(0.05)));
    SceneObject::Destroy(a);
    b->SetActive(false);
    // Active again before any step has run, so only the deactivation itself can have ended the
    // routine.
    b->SetActive(true);
    w.Step(10);
    EXPECT_EQ(fa.size(), 1u);
    EXPECT_EQ(fb.size(), 1u) << "deactivation stops it for good";
    // Disabling the behaviour alone does not stop it.
    hb->StartRoutine(Record(fc, WaitSeconds(0.05)));
    hb->SetEnabled(false);
    w.Step(10);
    EXPECT_EQ(fc.size(), 2u);
}

TEST(Routine, StopRoutineAndNestedRoutines) {
    TestWorld w;
    auto* host = w.Create("h")->AddComponent<Host>();
    std::vector<int64_t> stopped, nested;
    RoutineId id = host->StartRoutine(Record(stopped, WaitSeconds(0.05)));
    // The routine made its first entry inside StartRoutine; stopping it keeps the second from
    // being made.
    host->StopRoutine(id);
    host->StartRoutine(Outer(nested));
    w.Step(10);
    EXPECT_EQ(stopped.size(), 1u);
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(-nested[1], nested[0]) << "the caller resumes in the frame its child finished";
}
