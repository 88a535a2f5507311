/*
 * Checks that a rock hitting the same enemy twice counts as two deaths and so wins a level of two,
 * with the other enemy untouched. The hit effects are taken from a pool and the rock itself
 * survives.
 */
#include "game/modes/wp/WpRock.h"

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/physics/RigidBody.h"
#include "tests/game/modes/wp/WpTestRig.h"

namespace WpTests {
namespace {

class WpRockTest : public WpWorldTest {};

TEST_F(WpRockTest, ARockThatHitsOneEnemyTwiceWinsALevelOfTwo) {
    Load(Enemy("a", 0, 4) + ",\n" + Enemy("b", 5, 4) + R"(,
  {"id": "rock", "name": "Rock", "position": [0, 0.5, 1], "components": [
     {"type": "RigidBody", "fields": {"mass": 40, "useGravity": false}}, {"type": "SphereCollider", "fields": {"radius": 0.45}},
     {"type": "WpRock", "fields": {"hitFX": {"template": "templates/WpRockHit.json"}}}]})");
    Engine::RigidBody* rock = Get<Engine::RigidBody>("Rock");
    // Into a's body and out again, twice.
    for (int pass = 0; pass < 2; ++pass) {
        // Every pass starts 3 units short of the enemy. At 8 units per second, 0.45 s covers up to
        // 3.6, enough to strike, and the rock is then put back clear of the body so the next
        // contact is a new one.
        rock->SetPosition({0, 0.5f, 1});
        rock->SetVelocity({0, 0, 8});
        world.StepSeconds(0.45);
        rock->SetPosition({0, 0.5f, 1});
        rock->SetVelocity({});
        world.StepSeconds(0.1);
    }
    // Leaves time for the last death notice, which comes 0.2 s after its hit.
    world.StepSeconds(0.3);
    EXPECT_EQ(Level()->enemiesDead(), 2);
    EXPECT_EQ(Wins(), 1);
    EXPECT_FALSE(Ragdolled(*Get<WpEnemy>("Enemyb")));
    // The rock stays; its hits came from the pool.
    EXPECT_NE(Obj("Rock"), nullptr);
    int pooled = 0;
    Engine::SceneManager::GetActiveScene().Walk([&](Engine::SceneObject& o) { pooled += o.name.rfind("WpRockHit_", 0) == 0; });
    EXPECT_GE(pooled, 1);
}

}  // namespace
}  // namespace WpTests
