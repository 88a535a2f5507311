/*
 * Checks how the puzzle level counts deaths and reaches its win. Enemies below the level's root
 * set the number needed, and their death notices, not distinct victims, are what is counted. The
 * win fires once, when the count reaches that number, and the win state then brings up the
 * confetti and the victim's cheer.
 */
#include "game/modes/wp/WpLevel.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "game/modes/wp/WpBomb.h"
#include "game/modes/wp/WpVictim.h"
#include "tests/game/modes/wp/WpTestRig.h"

namespace WpTests {
namespace {

class WpLevelTest : public WpWorldTest {};

TEST_F(WpLevelTest, ABombForTwoAndARockForTheThirdWinOnTheThirdNotice) {
    // The bomb falls on a and b; the rock rolls into c later.
    Load(Enemy("a", -1, 4) + ",\n" + Enemy("b", 1, 4) + ",\n" + Enemy("c", 6, 4) + R"(,
  {"id": "bomb", "template": "templates/WpBomb.json", "position": [-1, 2.5, 4],
   "overrides": {"": {"WpBomb": {"enemies": [{"ref": "a", "component": "WpEnemy"}, {"ref": "b", "component": "WpEnemy"}]}}}},
  {"id": "rock", "name": "Rock", "position": [6, 0.5, 1], "components": [
     {"type": "RigidBody", "fields": {"mass": 40}}, {"type": "SphereCollider", "fields": {"radius": 0.45}},
     {"type": "WpRock", "fields": {"hitFX": {"template": "templates/WpRockHit.json"}}}]})");
    EXPECT_EQ(Level()->enemies().size(), 3u);
    // The bomb touches only a but lists b too, so two notices arrive while the rock is still at
    // rest.
    ASSERT_TRUE(StepUntil([&] { return Level()->enemiesDead() == 2; }, 2));
    EXPECT_EQ(Wins(), 0);
    Get<Engine::RigidBody>("Rock")->SetVelocity({0, 0, 6});
    ASSERT_TRUE(StepUntil([&] { return Level()->enemiesDead() >= 3; }, 3));
    EXPECT_EQ(Wins(), 1);
}

TEST_F(WpLevelTest, EnemiesOutsideTheRootAreNotCountedAndLaterDeathsDoNothing) {
    // The second enemy hangs below the camera, so the level neither lists it nor hears its death.
    Load(Enemy("a", -1, 4) + ",\n" + Enemy("out", 3, 4, "cam"));
    ASSERT_EQ(Level()->enemies().size(), 1u);
    Get<WpEnemy>("Enemyout")->Die();
    world.StepSeconds(0.3);
    EXPECT_EQ(Level()->enemiesDead(), 0);
    Get<WpEnemy>("Enemya")->Die();
    // Two calls on one enemy bring the count to 2 in a level of one. The win came with the first
    // notice and must not repeat.
    Get<WpEnemy>("Enemya")->Die();
    world.StepSeconds(0.3);
    EXPECT_EQ(Level()->enemiesDead(), 2);
    EXPECT_EQ(Wins(), 1);
}

TEST_F(WpLevelTest, TheWinStateShowsTheConfettiAndTheVictimCheers) {
    Load(R"(  {"id": "confetti", "name": "Confetti", "active": false},
  {"id": "victim", "name": "Victim", "template": "templates/WpVictim.json", "position": [0, 0, 6]})");
    // The level's confetti, set after loading: the rig's level has none.
    Level()->confettis = Obj("Confetti");
    Engine::Animator* animator = Get<Engine::Animator>("Victim");
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // The win state is entered by hand on both objects, as no game flow runs here to do it.
    Level()->OnWinEnter();
    Get<WpVictim>("Victim")->OnWinEnter();
    EXPECT_TRUE(Obj("Confetti")->activeSelf());
    world.StepSeconds(0.5);
    EXPECT_EQ(animator->currentStateName(), "Cheer");
}

}  // namespace
}  // namespace WpTests
