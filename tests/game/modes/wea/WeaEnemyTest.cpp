/*
 * Checks how an enemy reacts to the whip and dies. A contact without the input pressed is a slap:
 * health and activity drop at once, the body is thrown, and death follows 0.2 s later. With the
 * input pressed the contact is a grab, which ties one limb to the whip's tip until the release and
 * kills 0.5 s after that. Further tests cover the grey look of the dead, the walk towards the
 * player and the wiring of the enemy template. Timed checks allow two frames of slack because time
 * advances in whole frames.
 */
#include "game/modes/wea/WeaEnemy.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/platform/Haptics.h"
#include "engine/ragdoll/PinningBehaviour.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/EventProvider.h"
#include "game/whip/PuppetManager.h"
#include "tests/game/modes/wea/WeaTestRig.h"

using namespace Engine;

namespace WeaTests {
namespace {

class WeaEnemyTest : public WeaWorldTest {};

PinningBehaviour* PinningOf(WeaEnemy& e) { return e.sceneObject().GetComponentInChildren<PinningBehaviour>(); }

TEST_F(WeaEnemyTest, OneSlapThrowsAtOnceAndKillsAFifthOfASecondLater) {
    Build({{0.5f, {{0, 0, 26}}}});
    world.Step(3);
    WeaEnemy& e = *enemies[0];
    int deaths = 0;
    e.onDeath.AddListener([&] { ++deaths; });

    double slapped = Time::time();
    Touch(e, false);
    // The slap takes effect within the contact itself, except for the death, which is still
    // pending.
    EXPECT_FALSE(e.active());
    EXPECT_EQ(e.health(), 0);
    EXPECT_EQ(PinningOf(e)->state(), PuppetState::Unpinned);
    EXPECT_FALSE(PinningOf(e)->canGetUp);
    EXPECT_FALSE(e.dead());

    // A second contact before the death changes nothing.
    world.Step();
    Touch(e, false);
    EXPECT_EQ(e.health(), 0);

    ASSERT_GE(StepUntil([&] { return e.dead(); }, 1.0), 0);
    EXPECT_NEAR(Time::time() - slapped, 0.2, 2 * Frame());
    EXPECT_EQ(deaths, 1);
    // Leaves time for a second pending death, had the repeated contact scheduled one.
    world.StepSeconds(0.5);
    EXPECT_EQ(deaths, 1);
}

TEST_F(WeaEnemyTest, TheSlapChangesTheHipsVelocityAwayFromTheWhipAndUp) {
    Build({{0.5f, {{3, 0, 26}}}});
    // Hips of their own, free of joints, ground and gravity, so that the change is all there is to see.
    SceneObject* free = world.Create("FreeHips");
    free->transform().SetPosition({0, 30, 60});
    auto* hips = free->AddComponent<RigidBody>();
    hips->useGravity = false;
    world.Step(3);
    WeaEnemy& e = *enemies[0];
    // The slap pushes whatever body the puppet names as its hips, so swapping in the free one
    // isolates the push.
    e.puppetManager()->hips = hips;

    Touch(e, false);
    world.Step(3);
    Vector3 away = (e.transform().position() - whip->transform().position()).normalized();
    // With away at (0, 0, 1) the direction becomes (0, 0.707, 0.707), and a force of 10 would give
    // about 7.07 on each of the two axes. No mass or time step enters, so ejectionForce acts as a
    // speed.
    Vector3 expected = (away + Vector3::up()).normalized() * e.ejectionForce;
    Vector3 v = hips->velocity();
    EXPECT_LT((v - expected).magnitude(), 1e-3f) << v.x << " " << v.y << " " << v.z;
}

TEST_F(WeaEnemyTest, ASlappedRagdollFliesAwayFromTheWhip) {
    Build({{0.5f, {{0, 0, 24}}}});
    world.Step(3);
    WeaEnemy& e = *enemies[0];
    e.ejectionForce = 30;  // the hips carry a sixth of the body's mass
    Vector3 before = e.puppetManager()->hips->position();
    Touch(e, false);
    world.StepSeconds(0.25);
    Vector3 after = e.puppetManager()->hips->position();
    // The thresholds are loose, since the joints make the hips drag the other limbs along; the
    // direction is what counts.
    EXPECT_GT(after.z - before.z, 0.2f);
    EXPECT_GT(after.y - before.y, 0.1f);
}

TEST_F(WeaEnemyTest, DeathGreysEveryOwnMaterialAndLeavesSharedOnesAlone) {
    Build({{0.5f, {{0, 0, 26}, {2, 0, 26}}}});
    world.Step();
    WeaEnemy& e = *enemies[0];
    std::vector<MeshRenderer*> renderers = e.sceneObject().GetComponentsInChildren<MeshRenderer>();
    // Guards the loop below, which would pass without checking anything if no renderer were found.
    ASSERT_GT(renderers.size(), 10u);

    // Die works without a contact before it and also leaves the puppet unpinned.
    e.Die();
    EXPECT_TRUE(e.dead());
    EXPECT_EQ(PinningOf(e)->state(), PuppetState::Unpinned);
    for (MeshRenderer* r : renderers) {
        for (Material* m : r->materials()) {
            EXPECT_EQ(m->GetFloat("_HSV_S"), -1.0f);
            EXPECT_EQ(m->GetFloat("_HSV_V"), 0.0f);
        }
    }
    // The neighbour keeps its 0, which shows that the dead enemy changed its own material
    // instances.
    for (MeshRenderer* r : enemies[1]->sceneObject().GetComponentsInChildren<MeshRenderer>())
        for (Material* m : r->materials()) EXPECT_EQ(m->GetFloat("_HSV_S"), 0.0f);
}

TEST_F(WeaEnemyTest, AGrabbedEnemyHangsByItsLimbAndDiesHalfASecondAfterTheRelease) {
    Build({{0.5f, {{0, 0, 26}}}});
    world.Step(3);
    WeaEnemy& e = *enemies[0];
    RigidBody* limb = e.hangUpLimb.get();

    Touch(e, true);
    EXPECT_TRUE(e.held());
    // A kinematic body is moved by code and not by forces, so the limb can follow the tip while
    // the rest of the body hangs from it.
    EXPECT_TRUE(limb->isKinematic);
    EXPECT_EQ(PinningOf(e)->state(), PuppetState::Unpinned);
    EXPECT_FALSE(PinningOf(e)->canGetUp);

    // The limb stays at the whip's tip while the tip moves.
    for (int i = 0; i < 10; ++i) {
        // The tip moves about 0.054 per frame, more than the 0.05 allowed below, so a limb that
        // lags one frame behind would fail.
        tip->SetPosition(tip->position() + Vector3{0.05f, 0.02f, 0});
        world.Step();
        EXPECT_LT((limb->position() - tip->position()).magnitude(), 0.05f) << "frame " << i;
    }
    EXPECT_FALSE(e.dead());

    SetPressed(false);
    double released = Time::time();
    e.OnInputReleased();
    EXPECT_FALSE(e.held());
    EXPECT_FALSE(limb->isKinematic);
    // At 0.3 s a slapped enemy would be dead already; a released one is still active.
    world.StepSeconds(0.3);
    EXPECT_TRUE(e.active());
    EXPECT_FALSE(e.dead());
    ASSERT_GE(StepUntil([&] { return e.dead(); }, 1.0), 0);
    EXPECT_NEAR(Time::time() - released, 0.5, 2 * Frame());
}

// Death is final: once its collider is back after a grab-and-release kill, the whip passing over the
// corpse neither slaps it (effect, shake, haptic tick) nor grabs it.
TEST_F(WeaEnemyTest, ADeadEnemyTakesNoFurtherContacts) {
    Build({{0.5f, {{0, 0, 26}}}});
    world.Step(3);
    WeaEnemy& e = *enemies[0];
    Touch(e, true);
    ASSERT_TRUE(e.held());
    SetPressed(false);
    e.OnInputReleased();
    ASSERT_GE(StepUntil([&] { return e.dead(); }, 1.0), 0);
    world.StepSeconds(0.2);

    // Clears the count so that it covers just the contacts that follow.
    Haptics::Reset();
    const Vector3 lastContact = e.collisionPosition();
    const int health = e.health();
    // Moves the body so that a newly recorded contact position would differ from the stored one.
    e.transform().SetPosition(e.transform().position() + Vector3{0.5f, 0, 0});
    Touch(e, false);
    EXPECT_EQ(Haptics::lightImpactCount(), 0) << "the corpse was slapped";
    EXPECT_EQ(e.health(), health);
    Touch(e, true);
    EXPECT_FALSE(e.held()) << "the corpse was grabbed";
    EXPECT_EQ(e.collisionPosition(), lastContact);
    EXPECT_FALSE(e.active());
}

TEST_F(WeaEnemyTest, AReleaseIgnoresAnEnemyThatIsNotHeld) {
    Build({{0.5f, {{0, 0, 26}}}});
    world.Step();
    WeaEnemy& e = *enemies[0];
    e.OnInputReleased();
    // Longer than the half second between a release and a death.
    world.StepSeconds(1);
    EXPECT_FALSE(e.dead());
    EXPECT_TRUE(e.active());
    EXPECT_EQ(PinningOf(e)->state(), PuppetState::Pinned);
}

TEST_F(WeaEnemyTest, TheWalkCoversThirtyPercentOfTheHorizontalGapInOneSecond) {
    Build({{0.5f, {{4, 0.5f, 30}}}}, 0.5f);
    world.Step(2);
    WeaEnemy& e = *enemies[0];
    Animator* animator = e.GetComponent<Animator>();
    Vector3 start = e.transform().position();
    Vector3 p = player->transform().position();

    e.WalkTowardsPlayer();
    EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 0.65f);
    world.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 0.65f);
    // The walk lasts one second; the two extra frames let it finish and reset Forward.
    world.StepSeconds(0.5 + 2 * Frame());
    // x and z go 30 percent of the way and y stays: from x 4 to a player at x 0 the end would be 4
    // + 0.3 * (0 - 4) = 2.8.
    Vector3 expected{start.x + 0.3f * (p.x - start.x), start.y, start.z + 0.3f * (p.z - start.z)};
    Vector3 end = e.transform().position();
    EXPECT_NEAR(end.x, expected.x, 1e-3f);
    EXPECT_NEAR(end.y, start.y, 1e-3f);
    EXPECT_NEAR(end.z, expected.z, 1e-3f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 0.0f);
}

}  // namespace
}  // namespace WeaTests

namespace WeaTests {
namespace {

TEST_F(WeaEnemyTest, TheEnemyTemplateIsAPuppetTheWhipCanHitAndHearsEveryRelease) {
    ASSERT_TRUE(world.LoadScene(R"({"objects": [
      {"id": "e", "name": "Grunt", "template": "templates/WeaEnemy.json", "position": [0, 0, 8]}
    ]})")) << world.AllLines();
    SceneObject* root = world.Find("Grunt");
    ASSERT_NE(root, nullptr);
    auto* enemy = root->GetComponent<WeaEnemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(root->GetComponent<Animator>(), nullptr) << "the animator is on the enemy's own object";
    EXPECT_NE(enemy->dynamicCollider(), nullptr);
    PuppetManager* pm = enemy->puppetManager();
    ASSERT_NE(pm, nullptr);
    RigidBody* limbs[] = {pm->hips.get(),          pm->rightUpLeg.get(),   pm->rightKnee.get(), pm->rightFoot.get(),
                          pm->leftUpLeg.get(),     pm->leftKnee.get(),     pm->leftFoot.get(),  pm->middleSpine.get(),
                          pm->head.get(),          pm->rightUpperArm.get(), pm->rightElbow.get(), pm->rightHand.get(),
                          pm->leftUpperArm.get(),  pm->leftElbow.get(),    pm->leftHand.get()};
    for (RigidBody* limb : limbs) EXPECT_NE(limb, nullptr);
    EXPECT_EQ(enemy->hangUpLimb.get(), pm->head.get());
    EXPECT_GT(enemy->ejectionForce, 0);
    EXPECT_TRUE(enemy->holdable);

    // Grabbed, then the shared release event lets it go and it dies half a second later.
    world.Step(2);
    // Has to be set before the contact, where it makes the difference between a grab and a slap.
    enemy->inputPressed->SetValue(true);
    enemy->dynamicCollider()->OnCollision(root->transform().position() + Vector3{0, 1, 0});
    ASSERT_TRUE(enemy->held());
    enemy->inputPressed->SetValue(false);
    // What the whip controller raises on a release: the event asset shared by every enemy.
    TarvoGames::Internal::DataBank::EventProvider<>::Invoke("OnInputReleased");
    EXPECT_FALSE(enemy->held());
    world.StepSeconds(0.5 + 2 * Frame());
    EXPECT_TRUE(enemy->dead());
    // Its coloured materials are the lit shader's, which turns the shift into a grey body.
    std::vector<MeshRenderer*> renderers = root->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 15u);
    for (MeshRenderer* r : renderers) {
        Material& m = r->material();
        // Both properties must exist on the material, or the shift to grey would have nothing to
        // act on.
        EXPECT_TRUE(m.HasProperty("_HSV_S") && m.HasProperty("_HSV_V")) << r->sceneObject().name;
        EXPECT_EQ(m.GetFloat("_HSV_S"), -1.0f);
        EXPECT_NE(m.color(), Color::white()) << r->sceneObject().name;
    }
}

}  // namespace
}  // namespace WeaTests
