/*
 * Checks the player's travel along the spline: a move takes one second of game time whatever its
 * length, eases towards the target and calls back once on arrival, and a level step supplies its
 * own stop as the target.
 */
#include "game/modes/wea/WeaPlayer.h"

#include <gtest/gtest.h>

#include "tests/game/modes/wea/WeaTestRig.h"

using namespace Engine;

namespace WeaTests {
namespace {

class WeaPlayerTest : public WeaWorldTest {};

TEST_F(WeaPlayerTest, GoToTravelsAlongThePathInOneSecondThenCallsBack) {
    Build({{0.25f, {}}}, 0.25f);
    world.Step(2);
    int arrived = 0;
    double start = Time::time();
    double arrivedAt = -1;
    player->GoTo(0.75f, [&] {
        ++arrived;
        arrivedAt = Time::time();
    });
    world.StepSeconds(0.5);
    // At constant speed, half a second would give exactly 0.5 (0.25 plus half of the 0.5 to go),
    // so anything above it shows the ease.
    EXPECT_GT(positioner->position, 0.5);  // the default ease is fast early
    EXPECT_LT(positioner->position, 0.75);
    EXPECT_EQ(arrived, 0);
    world.StepSeconds(0.6);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(arrivedAt - start, 1.0, 2 * Frame());
    EXPECT_NEAR(positioner->position, 0.75, 1e-9);
    // The path is 40 long, so 0.75 of it is z 30.
    EXPECT_NEAR(player->transform().position().z, 30.0f, 1e-3f);
}

TEST_F(WeaPlayerTest, NextLevelStepGoesToTheStepsStop) {
    Build({{0.6f, {}}});
    world.Step();
    player->NextLevelStep(*steps[0]);
    world.StepSeconds(1.1);
    EXPECT_NEAR(positioner->position, 0.6, 1e-6);
}

}  // namespace
}  // namespace WeaTests
