/*
 * Checks that an enemy sleeps as a kinematic puppet until play begins, and that each later call to
 * Die gives its own delayed death notice, even on an enemy already limp.
 */
#include "game/modes/wp/WpEnemy.h"

#include <gtest/gtest.h>

#include "engine/ragdoll/Puppet.h"
#include "tests/game/modes/wp/WpTestRig.h"

namespace WpTests {
namespace {

class WpEnemyTest : public WpWorldTest {};

TEST_F(WpEnemyTest, KinematicUntilPlayThenEveryDieRagdollsAndNoticesOnceMore) {
    Load(Enemy("a", 0, 4));
    WpEnemy* e = Get<WpEnemy>("Enemya");
    Engine::Puppet* puppet = e->puppetManager()->Puppet();
    EXPECT_EQ(puppet->mode, Engine::PuppetMode::Kinematic);
    world.StepSeconds(1);
    EXPECT_TRUE(puppet->asleep()) << "waiting for play, its kinematic bodies sleep";
    e->OnInGameEnter();
    EXPECT_EQ(puppet->mode, Engine::PuppetMode::Active);
    world.Step(2);  // at least one fixed step
    EXPECT_FALSE(puppet->asleep()) << "play wakes it at the next step";
    EXPECT_FALSE(puppet->hips()->isKinematic);

    int notices = 0;
    e->onDeath.AddListener([&] { ++notices; });
    e->Die();
    EXPECT_TRUE(Ragdolled(*e));
    world.StepSeconds(0.15);
    EXPECT_EQ(notices, 0);
    // The second call comes 0.15 s after the first. With a delay of 0.2 s the notices fall at 0.2
    // and 0.35 s, so the checks at 0.25 and 0.4 s see one and then two.
    e->Die();
    world.StepSeconds(0.1);
    EXPECT_EQ(notices, 1);
    world.StepSeconds(0.15);
    EXPECT_EQ(notices, 2);
}

}  // namespace
}  // namespace WpTests
