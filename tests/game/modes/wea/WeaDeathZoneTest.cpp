/*
 * Checks the trigger volume that kills an enemy whose ragdoll enters it. Two tests call the
 * trigger handler directly with a chosen collider, and one lets physics drop a ragdoll into the
 * zone.
 */
#include "game/modes/wea/WeaDeathZone.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/whip/PuppetManager.h"
#include "tests/game/modes/wea/WeaTestRig.h"

using namespace Engine;

namespace WeaTests {
namespace {

class WeaDeathZoneTest : public WeaWorldTest {
protected:
    WeaDeathZone* MakeZone(Vector3 position, Vector3 size) {
        SceneObject* o = world.Create("DeathZone");
        o->transform().SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        return o->AddComponent<WeaDeathZone>();
    }
};

TEST_F(WeaDeathZoneTest, AnEnemyAlreadyDoomedBySlapDiesOnceInTheZone) {
    Build({{0.5f, {{0, 0, 26}}}});
    world.Step(2);
    WeaEnemy& e = *enemies[0];
    int deaths = 0;
    e.onDeath.AddListener([&] { ++deaths; });
    WeaDeathZone* zone = MakeZone({0, -20, 0}, {1, 1, 1});

    Touch(e, false);
    world.Step();
    // The zone lies far below, so the handler is called by hand. It kills at once, ahead of the
    // delayed death from the slap.
    zone->OnTriggerEnter(*e.puppetManager()->hips->GetComponent<Collider>());
    EXPECT_TRUE(e.dead());
    EXPECT_EQ(deaths, 1);
    // Outlasts the slap's delay of 0.2 s, so a second death from it would be counted.
    world.StepSeconds(0.5);
    EXPECT_EQ(deaths, 1);
}

TEST_F(WeaDeathZoneTest, ARagdollFallingIntoTheZoneDies) {
    Build({{0.5f, {{0, 3, 26}}}});
    MakeZone({0, 0.5f, 26}, {4, 1, 4});
    world.Step(2);
    WeaEnemy& e = *enemies[0];
    e.puppetManager()->Ragdollize(false);
    EXPECT_FALSE(e.dead());
    EXPECT_GE(StepUntil([&] { return e.dead(); }, 2.0), 0);
}

TEST_F(WeaDeathZoneTest, OtherCollidersPassThrough) {
    Build({{0.5f, {{0, 0, 26}}}});
    WeaDeathZone* zone = MakeZone({0, 0.5f, 10}, {2, 1, 2});
    SceneObject* rock = world.Create("Rock");
    auto* box = rock->AddComponent<BoxCollider>();
    world.Step();
    // This collider belongs to no enemy, so the handler has nothing to kill.
    zone->OnTriggerEnter(*box);
    EXPECT_FALSE(enemies[0]->dead());
}

}  // namespace
}  // namespace WeaTests
