/*
 * Checks one stage of a level: a group of enemies that walks towards the player while the aim
 * point turns to the first living one. A death moves the aim on if needed, and the last one
 * completes the step, which makes the level advance to the next group. The rig numbers enemies
 * straight through all groups, so enemies[3] after a group of three is the first of the second
 * group.
 */
#include "game/modes/wea/WeaLevelStep.h"

#include <gtest/gtest.h>

#include "tests/game/modes/wea/WeaTestRig.h"

using namespace Engine;

namespace WeaTests {
namespace {

class WeaLevelStepTest : public WeaWorldTest {};

Vector3 AimPointOf(const WeaEnemy& e) { return e.transform().position() + Vector3::up(); }

TEST_F(WeaLevelStepTest, FindsItsEnemiesInHierarchyOrder) {
    Build({{0.5f, {{-2, 0, 30}, {0, 0, 31}, {2, 0, 30}}}, {0.8f, {{0, 0, 38}}}});
    ASSERT_EQ(steps[0]->enemies().size(), 3u);
    EXPECT_EQ(steps[0]->enemies()[0].get(), enemies[0]);
    EXPECT_EQ(steps[0]->enemies()[2].get(), enemies[2]);
    ASSERT_EQ(steps[1]->enemies().size(), 1u);
    EXPECT_EQ(level->levelSteps().size(), 2u);
}

TEST_F(WeaLevelStepTest, StartLooksAtTheFirstEnemyAndWalksTheWholeGroupDeadOrAlive) {
    Build({{0.5f, {{-2, 0, 30}, {2, 0, 30}}}}, 0.5f);
    world.Step(2);
    enemies[0]->Die();
    // Saved before the start, because the enemies walk while the aim point turns to where they
    // stood.
    Vector3 start1 = enemies[1]->transform().position();
    Vector3 start0 = enemies[0]->transform().position();

    steps[0]->OnLevelStepStart();
    world.StepSeconds(0.5 + 2 * Frame());
    // The first enemy is dead: the aim point turned to where the second stood when the step started.
    EXPECT_LT(AimError(*camPoint, start1 + Vector3::up()), 0.1f);
    world.StepSeconds(0.6);
    EXPECT_LT(enemies[1]->transform().position().z, start1.z - 2.5f);
    // The dead one's object walked too (its ragdoll lies where it fell).
    EXPECT_LT(enemies[0]->transform().position().z, start0.z - 2.5f);
}

TEST_F(WeaLevelStepTest, ThreeEnemiesTurnTheAimPointToTheFirstLivingOneThenCompleteTheStep) {
    Build({{0.5f, {{-3, 0, 30}, {0, 0, 33}, {3, 0, 30}}}, {0.9f, {{1, 0, 39}}}}, 0.5f);
    world.Step(2);
    Vector3 first = AimPointOf(*enemies[0]);
    level->OnInGameEnter();
    // Long enough for both the turn and the one-second walk, so from here on the group stands
    // still and its positions can be read late.
    world.StepSeconds(1.2);
    EXPECT_LT(AimError(*camPoint, first), 0.1f);
    int completed = 0;
    steps[0]->onStepCompleted.AddListener([&] { ++completed; });

    enemies[0]->Die();
    world.StepSeconds(0.6);
    EXPECT_LT(AimError(*camPoint, AimPointOf(*enemies[1])), 0.1f);

    // The third dies before the second: the second is still the first living one.
    enemies[2]->Die();
    world.StepSeconds(0.6);
    EXPECT_LT(AimError(*camPoint, AimPointOf(*enemies[1])), 0.1f);
    EXPECT_EQ(steps[0]->enemiesDead(), 2);
    EXPECT_EQ(completed, 0);

    enemies[1]->Die();
    // Completion happens inside the call to Die; the level has moved on before another frame
    // passes.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(level->currentStepIndex(), 1);
    // The aim point turns toward the next group while the player travels.
    world.StepSeconds(0.3);
    EXPECT_GT(positioner->position, 0.5);
    EXPECT_LT(positioner->position, 0.9);
    world.StepSeconds(0.3);
    // The tolerance is wide because the turn and the travel may still be under way.
    EXPECT_LT(AimError(*camPoint, AimPointOf(*enemies[3])), 20.0f);
}

TEST_F(WeaLevelStepTest, AStepWithoutEnemiesNeverCompletes) {
    // Completion follows from a death, so a group with nobody in it never triggers it, and the
    // level stays on step 0.
    Build({{0.5f, {}}, {0.9f, {{0, 0, 39}}}});
    world.Step();
    level->OnInGameEnter();
    world.StepSeconds(2);
    EXPECT_EQ(level->currentStepIndex(), 0);
    EXPECT_EQ(wins, 0);
}

TEST_F(WeaLevelStepTest, AStepWithoutItsAimPointSaysSoOnce) {
    Build({{0.5f, {{0, 0, 30}, {1, 0, 30}}}});
    steps[0]->camPointRef = nullptr;
    world.Step();
    steps[0]->LookAtEnemy();
    // The repeat shows that the error is reported once and not per call.
    steps[0]->LookAtEnemy();
    std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("WeaLevelStep"), std::string::npos);
    EXPECT_NE(errors[0].find("camPointRef"), std::string::npos);
}

}  // namespace
}  // namespace WeaTests
