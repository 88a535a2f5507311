/*
 * Checks how a hit effect borrows the global time scale and gives it back. The fixture sets a
 * scale of 0.8, the tests freeze or slow time through one component, and the scale is read again
 * after some stepped frames.
 */
#include "game/whip/HitStop.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace {

using Engine::Time;

struct HitStopTest : ::testing::Test {
    void SetUp() override {
        stop = world.Create("HitFeel")->AddComponent<HitStop>();
        world.Step(1);
        Time::SetTimeScale(0.8f);  // whatever the game had set before the hit
    }
    // The scale is global, so 0.8 would otherwise leak into the next test.
    void TearDown() override { Time::SetTimeScale(1); }
    Engine::TestWorld world;
    HitStop* stop = nullptr;
};

TEST_F(HitStopTest, AFreezeStopsTimeForItsRealSecondsThenHandsBackTheTimeScale) {
    stop->Freeze();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    world.Step(2);  // 33 ms of real time
    EXPECT_EQ(Time::timeScale(), 0.0f) << "still frozen: real time runs on while game time stands";
    // Five frames in all, about 83 ms, so the freeze must end between 33 and 83 ms.
    world.Step(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.8f);
    EXPECT_FALSE(stop->holding());
}

TEST_F(HitStopTest, AFreezeInsideASlowMotionReturnsToTheSlowMotionThenToTheTimeScaleBefore) {
    stop->SlowMotion();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.8f * 0.3f);
    stop->Freeze();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    world.Step(6);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.8f * 0.3f);
    world.Step(30);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.8f) << "not the slowed scale the freeze began in";
}

TEST_F(HitStopTest, DisablingItMidFreezeLeavesNoFrozenGame) {
    stop->Freeze();
    stop->sceneObject().SetActive(false);
    // Read without a step: deactivation itself must restore the scale.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.8f);
    stop->Freeze();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.8f) << "an inactive one does nothing";
}

}  // namespace
