// The SDK's main-thread timers and hand-over.
#include "game/sdk/SdkScheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "tests/game/sdk/SdkTestWorld.h"
#include "tests/support/AllocationCounter.h"

using namespace SdkTesting;

// Timers are made out of due order, and one is cancelled, to show that due time decides and that
// nothing runs inside After itself.
TEST(SdkScheduler, TimersRunOnTheFirstFrameTheyAreDueInTheOrderTheyFallDue) {
    SdkTestWorld w;
    std::vector<std::string> ran;
    TaskHandle late = SdkScheduler::After(0.5, [&] { ran.push_back("late"); });
    TaskHandle early = SdkScheduler::After(0.2, [&] { ran.push_back("early"); });
    TaskHandle next = SdkScheduler::After(0, [&] { ran.push_back("next"); });
    TaskHandle cancelled = SdkScheduler::After(0.1, [&] { ran.push_back("cancelled"); });
    SdkScheduler::Cancel(cancelled);
    EXPECT_TRUE(ran.empty());
    w.Step();
    EXPECT_EQ(ran, std::vector<std::string>{"next"});
    // Still short of 0.2 s in all, so "early" has to wait.
    w.StepSeconds(0.15);
    EXPECT_EQ(ran.size(), 1u);
    // Both remaining timers fall due within this stretch. "early" runs first although "late" was
    // made before it.
    w.StepSeconds(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"next", "early", "late"}));
    EXPECT_EQ(early->state, ScheduledTask::State::Completed);
}

TEST(SdkScheduler, TimersDueAtTheSameTimeRunInTheOrderTheyWereMade) {
    SdkTestWorld w;
    std::vector<std::string> ran;
    // Three timers share 0.1 s and must keep the order a, b, c. The one at 0.05 s, made second,
    // runs ahead of them.
    TaskHandle tasks[] = {SdkScheduler::After(0.1, [&] { ran.push_back("a"); }),
                          SdkScheduler::After(0.05, [&] { ran.push_back("first"); }),
                          SdkScheduler::After(0.1, [&] { ran.push_back("b"); }),
                          SdkScheduler::After(0.1, [&] { ran.push_back("c"); })};
    w.StepSeconds(0.2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "a", "b", "c"}));
}

// A timer that sets itself again each time it runs, its handle dropped meanwhile, as the reachability check.
struct RepeatingTimer {
    TaskHandle handle;
    int runs = 0;
    void Arm() {
        handle = SdkScheduler::After(0.1, [this] {
            // Let go before Arm asks for the next task, so this timer does not hold on to the one
            // now running.
            handle.reset();
            ++runs;
            Arm();
        });
    }
};

TEST(SdkScheduler, ATimerThatSetsItselfAgainAllocatesNothingOnceRunning) {
    Engine::AllocationCounter::RequireInstalled("game_sdk_tests");
    SdkTestWorld w;
    RepeatingTimer timer;
    timer.Arm();
    w.StepSeconds(0.35);  // its first turns leave a finished task to reuse
    const int before = timer.runs;
    Engine::AllocationScope scope;
    w.StepSeconds(1.0);
    EXPECT_EQ(scope.allocations(), 0);
    // One second has room for ten turns of 0.1 s; nine are enough because a turn can only fall on
    // a frame.
    EXPECT_GE(timer.runs - before, 9);
    ASSERT_TRUE(timer.handle);
    EXPECT_TRUE(timer.handle->pending());
    // The pending call holds a pointer to the local timer, which is destroyed before the world, so
    // it is cancelled while the timer still exists.
    SdkScheduler::Cancel(timer.handle);
}

TEST(SdkScheduler, AFailingTimerIsFaultedAndReportedAndTheOthersStillRun) {
    SdkTestWorld w;
    bool otherRan = false;
    // Made first and due on the same frame as the good one, so the throw comes before the other
    // timer has had its turn.
    TaskHandle bad = SdkScheduler::After(0, [] { throw std::runtime_error("boom"); });
    TaskHandle good = SdkScheduler::After(0, [&] { otherRan = true; });
    w.Step();
    EXPECT_EQ(bad->state, ScheduledTask::State::Faulted);
    EXPECT_TRUE(otherRan);
    EXPECT_TRUE(w.HasLine("[error] scheduled call of Madrigo failed: boom"));
}

TEST(SdkScheduler, CallsHandedOverFromAnotherThreadRunOnTheMainThreadAtTheNextFrame) {
    SdkTestWorld w;
    std::thread::id ranOn;
    bool onMain = true;
    std::thread other([&] {
        onMain = SdkScheduler::OnMainThread();
        SdkScheduler::Post([&] { ranOn = std::this_thread::get_id(); });
    });
    // Joining first means Post has returned and onMain can be read without a race.
    other.join();
    EXPECT_FALSE(onMain);
    // A default thread id stands for no thread, so the call has not run yet, neither on the other
    // thread nor during Post.
    EXPECT_EQ(ranOn, std::thread::id());
    w.Step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(SdkScheduler, AnEngineResetDropsEveryPendingTimer) {
    SdkTestWorld w;
    bool ran = false;
    TaskHandle t = SdkScheduler::After(1, [&] { ran = true; });
    Engine::FrameLoop::Reset();
    // The handle outlives the reset and still tells how the task ended.
    EXPECT_EQ(t->state, ScheduledTask::State::Cancelled);
    // Goes well past the 1 s due time, so a timer that survived the reset would have run.
    w.StepSeconds(2);
    EXPECT_FALSE(ran);
}
