// The SDK's main-thread timers and hand-over.
#include "game/sdk/SdkScheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "tests/game/sdk/SdkTestWorld.h"

using namespace SdkTesting;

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
    w.StepSeconds(0.15);
    EXPECT_EQ(ran.size(), 1u);
    w.StepSeconds(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"next", "early", "late"}));
    EXPECT_EQ(early->state, ScheduledTask::State::Completed);
}

TEST(SdkScheduler, AFailingTimerIsFaultedAndReportedAndTheOthersStillRun) {
    SdkTestWorld w;
    bool otherRan = false;
    TaskHandle bad = SdkScheduler::After(0, [] { throw std::runtime_error("boom"); });
    TaskHandle good = SdkScheduler::After(0, [&] { otherRan = true; });
    w.Step();
    EXPECT_EQ(bad->state, ScheduledTask::State::Faulted);
    EXPECT_TRUE(otherRan);
    EXPECT_TRUE(w.HasLine("[error] [Madrigo] a scheduled call failed: boom"));
}

TEST(SdkScheduler, CallsHandedOverFromAnotherThreadRunOnTheMainThreadAtTheNextFrame) {
    SdkTestWorld w;
    std::thread::id ranOn;
    bool onMain = true;
    std::thread other([&] {
        onMain = SdkScheduler::OnMainThread();
        SdkScheduler::Post([&] { ranOn = std::this_thread::get_id(); });
    });
    other.join();
    EXPECT_FALSE(onMain);
    EXPECT_EQ(ranOn, std::thread::id());
    w.Step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(SdkScheduler, AnEngineResetDropsEveryPendingTimer) {
    SdkTestWorld w;
    bool ran = false;
    TaskHandle t = SdkScheduler::After(1, [&] { ran = true; });
    Engine::FrameLoop::Reset();
    EXPECT_EQ(t->state, ScheduledTask::State::Cancelled);
    w.StepSeconds(2);
    EXPECT_FALSE(ran);
}
