#include "game/modes/wea/WeaLevel.h"

#include <gtest/gtest.h>

#include "tests/game/modes/wea/WeaTestRig.h"

using namespace Engine;

namespace WeaTests {
namespace {

class WeaLevelTest : public WeaWorldTest {};

TEST_F(WeaLevelTest, TheInGameStateStartsTheFirstStepWithoutMovingThePlayer) {
    Build({{0.3f, {{0, 0, 20}}}, {0.7f, {{0, 0, 34}}}}, 0.3f);
    world.Step(2);
    Vector3 before = player->transform().position();
    Vector3 enemy0 = enemies[0]->transform().position();
    Vector3 enemy1 = enemies[1]->transform().position();
    level->OnInGameEnter();
    world.StepSeconds(1.2);
    EXPECT_EQ((player->transform().position() - before).magnitude(), 0.0f);
    EXPECT_LT(enemies[0]->transform().position().z, enemy0.z - 1.5f);
    // The later group waits for its stop.
    EXPECT_EQ((enemies[1]->transform().position() - enemy1).magnitude(), 0.0f);
}

TEST_F(WeaLevelTest, AGroupWaitingForItsStopSleepsUntilItsWalkStarts) {
    Build({{0.3f, {{0, 0, 20}}}, {0.7f, {{0, 0, 34}}}}, 0.3f);
    auto asleep = [&](int i) { return enemies[static_cast<size_t>(i)]->puppetManager()->Puppet()->asleep(); };
    world.StepSeconds(1);
    EXPECT_TRUE(asleep(0));
    EXPECT_TRUE(asleep(1)) << "standing enemies sleep";
    level->OnInGameEnter();
    world.Step(2);
    EXPECT_FALSE(asleep(0)) << "the first group walks";
    EXPECT_TRUE(asleep(1));
    world.StepSeconds(1.2);
    const Vector3 waiting = enemies[1]->transform().position();
    enemies[0]->Die();
    // The later group sleeps through the travel, and wakes within a frame or two of its walk starting.
    int framesMovedAsleep = 0;
    bool wasAsleepUntilWalk = true;
    for (int i = 0; i < 5 * 60 && framesMovedAsleep < 3; ++i) {
        world.Step();
        const bool moved = !(enemies[1]->transform().position() == waiting);
        if (!moved) wasAsleepUntilWalk = wasAsleepUntilWalk && asleep(1);
        else if (asleep(1)) ++framesMovedAsleep;
        else break;
    }
    EXPECT_TRUE(wasAsleepUntilWalk);
    EXPECT_FALSE(asleep(1)) << "its walk woke it";
    EXPECT_LE(framesMovedAsleep, 1);
}

TEST_F(WeaLevelTest, TheWinComesOneSecondAfterTheLastCompletionWhenTheTravelToTheEndEnds) {
    Build({{0.3f, {{0, 0, 20}}}, {0.7f, {{0, 0, 34}}}}, 0.3f);
    world.Step(2);
    level->OnInGameEnter();
    world.StepSeconds(1.2);
    enemies[0]->Die();
    EXPECT_EQ(level->currentStepIndex(), 1);
    world.StepSeconds(1.1);
    EXPECT_NEAR(positioner->position, 0.7, 1e-6);
    world.StepSeconds(1.2);  // the second group walks up

    double completed = Time::time();
    enemies[1]->Die();
    EXPECT_EQ(level->currentStepIndex(), 2);
    EXPECT_FALSE(confetti->activeSelf());
    double position = -1;
    level->onWin.AddListener([&] { position = positioner->position; });
    ASSERT_GE(StepUntil([&] { return wins > 0; }, 2.0), 0);
    EXPECT_NEAR(Time::time() - completed, 1.0, 2 * Frame());
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(confetti->activeSelf());
    EXPECT_NEAR(position, 1.0, 1e-3);
    world.StepSeconds(1);
    EXPECT_EQ(wins, 1);
}

TEST_F(WeaLevelTest, KillingALaterGroupFirstAdvancesAsIfTheCurrentStepHadCompleted) {
    // Off the path, so that the travelling whip does not brush the first group.
    Build({{0.2f, {{6, 0, 12}}}, {0.5f, {{-5, 0, 28}, {5, 0, 28}}}, {0.8f, {{0, 0, 38}}}}, 0.2f);
    world.Step(2);
    level->OnInGameEnter();
    world.StepSeconds(1.2);

    // One of two enemies of the second step: not yet complete.
    enemies[1]->Die();
    EXPECT_EQ(level->currentStepIndex(), 0);
    enemies[2]->Die();
    EXPECT_EQ(level->currentStepIndex(), 1);
    world.StepSeconds(1.1);
    // The player went on to the second stop, whose group is already dead.
    EXPECT_NEAR(positioner->position, 0.5, 1e-6);

    // The first group's death now counts as the next completion: on to the third stop.
    enemies[0]->Die();
    EXPECT_EQ(level->currentStepIndex(), 2);
    world.StepSeconds(1.1);
    EXPECT_NEAR(positioner->position, 0.8, 1e-6);
    EXPECT_EQ(wins, 0);
    enemies[3]->Die();
    world.StepSeconds(1.1);
    EXPECT_EQ(wins, 1);
}

TEST_F(WeaLevelTest, ALevelWithoutStepsSaysSoWhenTheGameStarts) {
    Build({});
    world.Step();
    level->OnInGameEnter();
    std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("WeaLevel"), std::string::npos);
}

}  // namespace
}  // namespace WeaTests
