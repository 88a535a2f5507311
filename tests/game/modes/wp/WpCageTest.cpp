/*
 * Checks that a cage hangs still until told to fall, then drops over its enemy, which plays its
 * losing state without going limp or adding to the level's deaths.
 */
#include "game/modes/wp/WpCage.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/RigidBody.h"
#include "tests/game/modes/wp/WpTestRig.h"

namespace WpTests {
namespace {

class WpCageTest : public WpWorldTest {};

TEST_F(WpCageTest, AFallenCageMakesItsEnemyLoseWithoutKillingOrCountingIt) {
    Load(Enemy("a", 0, 4) + R"(,
  {"id": "cage", "template": "templates/WpCage.json", "position": [0, 3, 4]})");
    world.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Obj("Cage")->transform().position().y, 3);
    Get<WpCage>("Cage")->Fall();
    EXPECT_FALSE(Get<Engine::RigidBody>("Cage")->isKinematic);
    Engine::Animator* animator = Get<Engine::Animator>("Enemya");
    ASSERT_TRUE(StepUntil([&] { return animator->currentStateName() == "Lose"; }, 2));
    world.StepSeconds(1);
    // Down from a height of 3 to the ground, so the enemy was left standing although the cage came
    // all the way down.
    EXPECT_LT(Obj("Cage")->transform().position().y, 0.2f);
    EXPECT_FALSE(Ragdolled(*Get<WpEnemy>("Enemya")));
    EXPECT_EQ(Level()->enemiesDead(), 0);
    EXPECT_EQ(Wins(), 0);
}

}  // namespace
}  // namespace WpTests
