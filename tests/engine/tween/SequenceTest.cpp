// Sequences: the delayed callbacks of the game (a start delay and appended callbacks).
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

TEST(SequenceTest, CallbacksRunInOrderAtTheirPlaceOnTheTimeline) {
    TestWorld w(0.05f);
    std::vector<std::string> log;
    int completed = 0;
    // Callbacks take no time on the timeline, so b and c share the place 0.5 + 0.25 = 0.75 s and
    // run in the same frame, in the order they were appended.
    Tweens::CreateSequence()
        .SetDelay(0.5f)
        .AppendCallback([&] { log.push_back("a@" + std::to_string(Time::frameCount())); })
        .AppendInterval(0.25f)
        .AppendCallback([&] { log.push_back("b@" + std::to_string(Time::frameCount())); })
        .AppendCallback([&] { log.push_back("c@" + std::to_string(Time::frameCount())); })
        .OnComplete([&] { ++completed; });
    w.Step(30);
    // Frames of 0.05 s: 0.5 s is reached on frame 10, 0.75 s on frame 15.
    EXPECT_EQ(log, (std::vector<std::string>{"a@10", "b@15", "c@15"}));
    EXPECT_EQ(completed, 1);
}

TEST(SequenceTest, AZeroDelayStillWaitsForTheNextFrame) {
    TestWorld w;
    int ran = 0;
    Tweens::DelayedCall(0.0f, [&] { ++ran; });
    // The callback must not run inside DelayedCall itself, even with nothing to wait for.
    EXPECT_EQ(ran, 0);
    w.Step();
    EXPECT_EQ(ran, 1);
}

TEST(SequenceTest, KillingASequenceRunsNoneOfItsCallbacksAndLeavesOthersRunning) {
    TestWorld w;
    int first = 0, latest = 0;
    Sequence earlier = Tweens::DelayedCall(0.5f, [&] { ++first; });
    Sequence mostRecent = Tweens::DelayedCall(0.5f, [&] { ++latest; });
    w.StepSeconds(0.25);
    // Killed halfway through its delay. The second that follows takes both calls well past 0.5 s,
    // so a killed one that still ran would be counted.
    mostRecent.Kill(false);
    w.StepSeconds(1.0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(latest, 0);
    // A sequence that has played to its end is inactive without being killed.
    EXPECT_FALSE(earlier.IsActive());
}

TEST(SequenceTest, KillWithCompletionRunsTheRemainingCallbacksInOrder) {
    TestWorld w;
    std::vector<int> order;
    Sequence s = Tweens::CreateSequence()
                     .AppendCallback([&] { order.push_back(1); })
                     .AppendInterval(1.0f)
                     .AppendCallback([&] { order.push_back(2); })
                     .OnComplete([&] { order.push_back(3); });
    // One step plays the callback at time 0; the interval of 1 s holds the next one back.
    w.Step();
    EXPECT_EQ(order, (std::vector<int>{1}));
    // The remaining callbacks and the completion run inside Kill, as no step comes between it and
    // the check.
    s.Kill(true);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(SequenceTest, ACallbackMayKillItsOwnSequence) {
    TestWorld w;
    int later = 0;
    // Declared before it is assigned, so that the callback can capture it by reference. The
    // callback runs in a later step, when the handle has been set.
    Sequence s;
    s = Tweens::CreateSequence()
            .AppendCallback([&] { s.Kill(false); })
            .AppendCallback([&] { ++later; });
    w.Step(5);
    // Both callbacks lie at time 0, so the kill has to take effect in the middle of one frame's
    // run of callbacks.
    EXPECT_EQ(later, 0);
    EXPECT_EQ(TweenModule::activeCount(), 0);
}

TEST(SequenceTest, ScaledSequencesWaitWhileTimeIsStopped) {
    TestWorld w;
    int scaled = 0, unscaled = 0;
    Tweens::DelayedCall(0.2f, [&] { ++scaled; });
    // SetUpdate(true) puts the sequence on unscaled time.
    Tweens::DelayedCall(0.2f, [&] { ++unscaled; }).SetUpdate(true);
    Time::SetTimeScale(0);
    w.StepSeconds(1);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    Time::SetTimeScale(1);
    // Stopped time added nothing to the scaled delay, so it still needs its full 0.2 s.
    w.StepSeconds(0.2);
    EXPECT_EQ(scaled, 1);
}

}  // namespace
