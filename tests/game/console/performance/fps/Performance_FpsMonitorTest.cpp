/*
 * Gives the FPS monitor frame times and checks the current rate, the average and the two lows
 * computed from a window of limited capacity. Most tests call Sample directly on a monitor without
 * an overlay; the last one lets the world's frames do the sampling.
 */
#include "game/console/performance/fps/Performance_FpsMonitor.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "tests/support/TestWorld.h"

using namespace TarvoGames::Performance;

namespace {

// Needs a living TestWorld. The capacity is set before the component is added, so it is in place
// before the object can start it. The object then owns the monitor, and callers get a borrowed
// pointer.
Performance_FpsMonitor* MakeMonitor(int capacity) {
    Engine::SceneObject* o = Engine::SceneObject::Create("fps");
    auto* m = new Performance_FpsMonitor();
    m->m_fpsSamplesCapacity = static_cast<int16_t>(capacity);
    o->AddComponent(std::unique_ptr<Engine::Component>(m));
    return m;
}

}  // namespace

TEST(Performance_FpsMonitorTest, TheFirstFrameIsItsOwnAverageAndLowsAndATenthOfTheOnePercentLow) {
    Engine::TestWorld world;
    Performance_FpsMonitor* m = MakeMonitor(1024);
    m->Sample(1.0f / 60.0f);
    EXPECT_EQ(m->CurrentFPS(), 60);
    EXPECT_EQ(m->AverageFPS(), 60);
    EXPECT_EQ(m->Zero1PercentFps(), 60);
    // One percent of 1024 is 10 samples in whole numbers, so the single sample gives 60 / 10 = 6.
    // A tenth of a percent is 1 sample, which gives 60 / 1.
    EXPECT_EQ(m->OnePercentFPS(), 6) << "the 1% low divides by its nominal ten samples";
}

TEST(Performance_FpsMonitorTest, CurrentRateRoundsHalvesToEven) {
    Engine::TestWorld world;
    Performance_FpsMonitor* m = MakeMonitor(1024);
    m->Sample(1.0f / 60.4f);
    EXPECT_EQ(m->CurrentFPS(), 60);
    m->Sample(1.0f / 60.6f);
    EXPECT_EQ(m->CurrentFPS(), 61);
    m->Sample(0.4f);  // 2.5 frames per second
    EXPECT_EQ(m->CurrentFPS(), 2);
}

TEST(Performance_FpsMonitorTest, WithAFullWindowTheLowsAreTheLowestSampleAndTheMeanOfTheTenLowest) {
    Engine::TestWorld world;
    Performance_FpsMonitor* m = MakeMonitor(1024);
    // 1014 frames at 100, ten slow ones at 10, 20, ..., 100 (the last the same as the rest).
    for (int i = 0; i < 1014; ++i) m->Sample(0.01f);
    for (int k = 1; k <= 10; ++k) m->Sample(1.0f / (10.0f * k));
    EXPECT_EQ(m->samplesCount(), 1024);
    EXPECT_EQ(m->Zero1PercentFps(), 10);
    EXPECT_EQ(m->OnePercentFPS(), 55);  // (10 + 20 + ... + 100) / 10
    EXPECT_EQ(m->AverageFPS(), 99);     // (1015 * 100 + 450) / 1024 = 99.56, truncated

    // 1024 more frames at 100 push every slow one out; the count stays at the capacity.
    for (int i = 0; i < 1024; ++i) m->Sample(0.01f);
    EXPECT_EQ(m->samplesCount(), 1024);
    EXPECT_EQ(m->Zero1PercentFps(), 100);
    EXPECT_EQ(m->OnePercentFPS(), 100);
    EXPECT_EQ(m->AverageFPS(), 100);
}

// One percent of 99 is 0 samples in whole numbers, so there is nothing to divide by and both lows
// stay at 0. The average does not depend on that count.
TEST(Performance_FpsMonitorTest, BelowACapacityOfAHundredBothLowsReadZero) {
    Engine::TestWorld world;
    Performance_FpsMonitor* m = MakeMonitor(99);
    for (int i = 0; i < 200; ++i) m->Sample(1.0f / 60.0f);
    EXPECT_EQ(m->OnePercentFPS(), 0);
    EXPECT_EQ(m->Zero1PercentFps(), 0);
    EXPECT_EQ(m->AverageFPS(), 60);
}

TEST(Performance_FpsMonitorTest, SamplesEveryFrameFromTheUnscaledFrameTime) {
    Engine::TestWorld world(1.0f / 30.0f);
    Performance_FpsMonitor* m = MakeMonitor(1024);
    // No call to Sample here: each of the five steps must add exactly one sample of 1/30 s.
    world.Step(5);
    EXPECT_EQ(m->CurrentFPS(), 30);
    EXPECT_EQ(m->samplesCount(), 5);
}
