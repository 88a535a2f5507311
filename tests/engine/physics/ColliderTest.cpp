// Colliders: who hears contacts and trigger entries, and when a collider is in the world at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/AllocationCounter.h"

using namespace Engine;

namespace {

// Drops a ball whose collider sits on a child object and checks each side's report: who is told,
// how often, and what the collision says about the other side.
TEST(Collider, ContactReachesBothCollidersObjectsAndTheBodysObjectOnceWithTheOtherSide) {
    TestWorld w;
    BoxCollider* floor = StaticBox(w, "floor");
    auto* floorHooks = floor->sceneObject().AddComponent<HookRecorder>();

    // The ball's collider sits on a child of the body's object.
    SceneObject* ball = Place(w, "ball", {0, 3, 0});
    RigidBody* body = ball->AddComponent<RigidBody>();
    SceneObject* shape = Place(w, "ballShape", {0, 3, 0}, &ball->transform());
    auto* sphere = shape->AddComponent<SphereCollider>();
    auto* ballHooks = ball->AddComponent<HookRecorder>();
    auto* shapeHooks = shape->AddComponent<HookRecorder>();
    // It shares the object with ballHooks, which must hear the contact, so being disabled is the
    // one thing that can keep it silent.
    auto* muted = ball->AddComponent<HookRecorder>();
    muted->SetEnabled(false);
    // An unrelated object: a count here would mean that contacts are sent to everybody.
    auto* bystander = Place(w, "bystander", {9, 9, 9})->AddComponent<HookRecorder>();

    w.StepSeconds(3);  // falls, lands, rests
    // Three seconds include a long rest on the floor, so a count of one shows that the hook fires
    // when contact begins and not at each step it lasts.
    ASSERT_EQ(floorHooks->collisions, 1);
    EXPECT_EQ(floorHooks->last.collider(), sphere);
    EXPECT_EQ(floorHooks->last.rigidBody(), body);
    EXPECT_EQ(floorHooks->last.sceneObject(), ball) << "the other side is the body's object";
    ASSERT_GE(floorHooks->last.contactCount, 1);
    EXPECT_NEAR(floorHooks->last.contacts[0].normal.y, -1, 0.01f) << "normals point from the other side";
    EXPECT_EQ(floorHooks->last.contacts[0].thisCollider.get(), floor);
    // Seen from the resting floor, the relative velocity is the ball's own, so it points down and
    // is negative.
    EXPECT_GT(floorHooks->last.relativeVelocity.y, -8.0f);
    EXPECT_LT(floorHooks->last.relativeVelocity.y, -5.0f) << "the ball came down at about 7 units per second";

    for (HookRecorder* h : {ballHooks, shapeHooks}) {
        ASSERT_EQ(h->collisions, 1) << h->sceneObject().name;
        EXPECT_EQ(h->last.collider(), floor);
        // The floor has no body, so the collision gives a null rigidBody and its sceneObject falls
        // back to the collider's own object.
        EXPECT_EQ(h->last.rigidBody(), nullptr);
        EXPECT_EQ(h->last.sceneObject(), &floor->sceneObject());
        // The same contact told from the ball's side: the normal is mirrored from -1 to 1, and
        // thisCollider is the sphere even for the hooks on the parent object.
        EXPECT_NEAR(h->last.contacts[0].normal.y, 1, 0.01f);
        EXPECT_EQ(h->last.contacts[0].thisCollider.get(), sphere);
        EXPECT_NEAR(h->last.contacts[0].point.y, 0.5f, 0.05f) << "between the surfaces";
    }
    EXPECT_EQ(muted->collisions, 0) << "disabled behaviours hear nothing";
    EXPECT_EQ(bystander->collisions, 0);
}

// A kinematic ball carried through a static trigger: out, in (for a while), out, in again.
TEST(Collider, TriggerEntryIsReportedOncePerEntryToBothSides) {
    TestWorld w;
    BoxCollider* zone = StaticBox(w, "zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    auto* zoneHooks = zone->sceneObject().AddComponent<HookRecorder>();
    RigidBody* ball = Ball(w, "ball", {-5, 0, 0});
    ball->isKinematic = true;
    auto* ballHooks = ball->sceneObject().AddComponent<HookRecorder>();

    // Sets the position directly and then runs six frames, about a tenth of a second, so that
    // several physics steps see the ball at its new place before the counts are read.
    auto moveTo = [&](float x) {
        ball->transform().SetPosition({x, 0, 0});
        w.Step(6);
    };
    moveTo(-5);
    EXPECT_EQ(zoneHooks->triggers, 0);
    moveTo(0);
    EXPECT_EQ(zoneHooks->triggers, 1);
    moveTo(0.2f);
    // Both small moves keep the ball overlapping the zone, so no exit and no second entry may be
    // seen.
    moveTo(-0.2f);
    EXPECT_EQ(zoneHooks->triggers, 1) << "moving about inside is one entry";
    // The ball must be seen outside for some steps before it returns; otherwise the second entry
    // would look like a longer stay.
    moveTo(5);
    moveTo(0);
    EXPECT_EQ(zoneHooks->triggers, 2);
    EXPECT_EQ(ballHooks->triggers, 2) << "the entering side hears it too";
    EXPECT_EQ(zoneHooks->triggerOthers[0], "ball");
    EXPECT_EQ(ballHooks->triggerOthers[0], "zone");
    EXPECT_EQ(zoneHooks->collisions + ballHooks->collisions, 0) << "a trigger makes no contact";
    // Compared exactly because a kinematic body stays where it is put; neither gravity nor the
    // trigger may shift it.
    EXPECT_EQ(ball->transform().position(), Vector3(0, 0, 0));
}

TEST(Collider, TriggerLetsADynamicBodyThroughAndTwoStaticCollidersReportNothing) {
    TestWorld w;
    BoxCollider* zone = StaticBox(w, "zone", {0, 0, 0}, {4, 1, 4});
    zone->isTrigger = true;
    auto* zoneHooks = zone->sceneObject().AddComponent<HookRecorder>();
    StaticBox(w, "wall", {0, 0, 0}, {1, 1, 1});  // inside the zone, no body on either side
    // With a radius of 0.5 the ball covers x from 1 to 2: inside the zone, which reaches 2, and
    // clear of the wall, which ends at 0.5.
    RigidBody* ball = Ball(w, "ball", {1.5f, 3, 0});
    w.StepSeconds(1.5);
    EXPECT_LT(ball->transform().position().y, -2.0f) << "fell through the trigger";
    EXPECT_EQ(zoneHooks->triggers, 1);
    // The list holds the ball alone, which also shows that the wall overlapping the zone from the
    // start was not reported.
    EXPECT_EQ(zoneHooks->triggerOthers, std::vector<std::string>{"ball"});
}

TEST(Collider, TriggerRidingAFlungBodyReportsTheColliderItMeets) {
    TestWorld w;
    BoxCollider* player = StaticBox(w, "player", {0, 0, 5}, {2, 2, 1});
    auto* playerHooks = player->sceneObject().AddComponent<HookRecorder>();
    SceneObject* pickup = Place(w, "pickup", {0, 0, 0});
    pickup->AddComponent<SphereCollider>()->isTrigger = true;
    RigidBody* body = pickup->AddComponent<RigidBody>();
    // Without gravity the pickup flies level along z and cannot drop below the player before
    // reaching it.
    body->useGravity = false;
    auto* pickupHooks = pickup->AddComponent<HookRecorder>();
    // A velocity change does not depend on mass: the pickup leaves at 10 units per second and
    // crosses the player's box, from z 4.5 to 5.5, about half a second later.
    body->AddForce({0, 0, 10}, ForceMode::VelocityChange);
    w.StepSeconds(1);
    EXPECT_GT(pickup->transform().position().z, 8.0f) << "a trigger-only body passes through";
    EXPECT_EQ(pickupHooks->triggerOthers, std::vector<std::string>{"player"});
    EXPECT_EQ(playerHooks->triggerOthers, std::vector<std::string>{"pickup"});
}

// One way of taking a collider out of the world and, where possible, of bringing it back. The name
// becomes the suffix of the generated test.
struct RemovalCase {
    const char* name;
    std::function<void(BoxCollider&)> remove;
    std::function<void(BoxCollider&)> restore;  // empty when the collider is gone for good
};

class RemovedCollider : public testing::TestWithParam<RemovalCase> {};

// The floor is first shown to be hit, then removed, then tried with a ray and a falling ball, and
// finally restored and tried again with the same ball.
TEST_P(RemovedCollider, IsInvisibleToContactsAndRaysUntilRestored) {
    TestWorld w;
    BoxCollider* floor = StaticBox(w, "floor", {0, 0, 0}, {4, 1, 4});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 0}, Vector3::down())));

    GetParam().remove(*floor);
    // The removal gets one step to reach the physics world before the ray is cast.
    w.Step();
    EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, Vector3::down())));
    RigidBody* ball = Ball(w, "ball", {0, 3, 0});
    auto* ballHooks = ball->sceneObject().AddComponent<HookRecorder>();
    w.StepSeconds(1.5);
    // A ball held by the floor would rest at y = 1, so a value below -1 can come only from falling
    // through.
    EXPECT_LT(ball->transform().position().y, -1.0f) << "fell through";
    EXPECT_EQ(ballHooks->collisions, 0);

    // An empty std::function tests false. In those cases the floor has been destroyed and its
    // pointer must not be used below this line.
    if (!GetParam().restore) return;
    GetParam().restore(*floor);
    w.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 0}, Vector3::down()), hit));
    EXPECT_EQ(hit.collider(), floor);
    ball->SetPosition({0, 3, 0});
    // The ball has been falling for 1.5 seconds, so its speed must be cleared as well as its
    // position reset.
    ball->SetVelocity({0, 0, 0});
    w.StepSeconds(1.5);
    // Half the floor's height plus the ball's radius: 0.5 + 0.5 = 1.
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f);
    // The count was 0 after the first fall, so this one landing is the whole total.
    EXPECT_EQ(ballHooks->collisions, 1);
    EXPECT_EQ(ballHooks->last.collider(), floor);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RemovedCollider,
    testing::Values(
        RemovalCase{"Disabled", [](BoxCollider& c) { c.SetEnabled(false); }, [](BoxCollider& c) { c.SetEnabled(true); }},
        RemovalCase{"ObjectInactive", [](BoxCollider& c) { c.sceneObject().SetActive(false); },
                    [](BoxCollider& c) { c.sceneObject().SetActive(true); }},
        RemovalCase{"ParentInactive",
                    [](BoxCollider& c) {
                        // The floor's own active flag is left on; it goes under a new holder that
                        // is then switched off, so the inactive state comes from the parent.
                        // Restoring finds the holder again through the floor's transform.
                        SceneObject* p = SceneObject::Create("holder");
                        c.transform().SetParent(&p->transform());
                        p->SetActive(false);
                    },
                    [](BoxCollider& c) { c.transform().parent()->sceneObject().SetActive(true); }},
        RemovalCase{"ComponentDestroyed", [](BoxCollider& c) { SceneObject::Destroy(&c); }, {}},
        RemovalCase{"ObjectDestroyed", [](BoxCollider& c) { SceneObject::Destroy(&c.sceneObject()); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Collider, ChangesMadeAtRunTimeTakeEffectAtTheNextStep) {
    TestWorld w;
    SceneObject* o = Place(w, "block", {0, 0, 0});
    w.Step();
    EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, Vector3::down())));

    auto* box = o->AddComponent<BoxCollider>();
    w.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 0}, Vector3::down()), hit));
    // The ray starts at y = 5 and a box of the default size has its top at 0.5, hence 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    box->size = {1, 3, 1};
    box->center = {0, 1, 0};
    // Size and center were assigned with no further call, so the step itself has to notice the
    // change.
    w.Step();
    ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 0}, Vector3::down()), hit));
    // The top is the center plus half the height: 1 + 1.5 = 2.5.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);

    o->transform().SetLocalScale({1, 2, 1});
    o->transform().SetPosition({0, -1, 0});
    w.Step();
    ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 0}, Vector3::down()), hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f) << "-1 + (1 + 1.5) * 2";

    // No step follows this change: the ray queries go by the flag as it stands when they are cast.
    box->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, Vector3::down()))) << "rays pass triggers by default";
    EXPECT_TRUE(Physics::Raycast(Ray({0, 5, 0}, Vector3::down()), 100, Physics::defaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
}

TEST(Collider, IgnoredLayerPairsNeitherTouchNorReport) {
    TestWorld w;
    BoxCollider* floor = StaticBox(w, "floor");
    floor->sceneObject().layer = 9;
    auto* floorHooks = floor->sceneObject().AddComponent<HookRecorder>();
    RigidBody* ghost = Ball(w, "ghost", {-2, 3, 0});
    ghost->sceneObject().layer = 8;
    RigidBody* ball = Ball(w, "ball", {2, 3, 0});
    Physics::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8): the order of the two layers makes no difference.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    w.StepSeconds(1.5);
    EXPECT_LT(ghost->transform().position().y, -1.0f);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f);
    // The one landing is the ball's, which is on neither layer 8 nor 9; the ghost passed through
    // without a report.
    EXPECT_EQ(floorHooks->collisions, 1);

    Physics::IgnoreLayerCollision(8, 9, false);
    ghost->SetPosition({-2, 3, 0});
    ghost->SetVelocity({0, 0, 0});
    w.StepSeconds(1.5);
    EXPECT_NEAR(ghost->transform().position().y, 1.0f, 0.03f) << "the matrix changes at run time";
    // The ghost's landing makes the second; the ball has rested on the floor throughout and adds
    // nothing.
    EXPECT_EQ(floorHooks->collisions, 2);
}

}  // namespace

namespace {

// A body's collider switched off and on (a limb's shape dropped for a moment) rebuilds the body's membership
// and shapes; once that has been done, doing it again finds its lists ready.
TEST(Collider, SwitchedOffAndOnAgainItsBodyIsRebuiltWithoutAllocatingTheSecondTime) {
    TestWorld w;
    StaticBox(w, "floor");
    for (int i = 0; i < 4; ++i) Ball(w, "ball" + std::to_string(i), {2.0f * static_cast<float>(i), 3, 4});
    SceneObject* body = Place(w, "body", {0, 3, 0});
    RigidBody* rb = body->AddComponent<RigidBody>();
    body->AddComponent<BoxCollider>();
    SphereCollider* limb = Place(w, "limb", {0.8f, 3, 0}, &body->transform())->AddComponent<SphereCollider>();
    Place(w, "other limb", {-0.8f, 3, 0}, &body->transform())->AddComponent<SphereCollider>();
    w.Step();
    // A step follows each switch, so one call rebuilds the body twice, once without the limb and
    // once with it.
    auto switchLimb = [&] {
        limb->SetEnabled(false);
        w.Step();
        limb->SetEnabled(true);
        w.Step();
    };
    switchLimb();
    AllocationScope scope;
    switchLimb();
    EXPECT_EQ(scope.allocations(), 0);
    EXPECT_EQ(limb->attachedRigidBody(), rb) << "the limb is the body's again";
}

}  // namespace

namespace {

// A pickup's trigger shrinking to nothing (its object scaled down) is resized where it stands: rays that
// see triggers meet it at its new size at each step, and a shrunk one no more.
TEST(Collider, ATriggerOnAKinematicBodyFollowsItsObjectsScale) {
    TestWorld w;
    StaticBox(w, "floor");
    SceneObject* pickup = Place(w, "pickup", {0, 2, 0});
    pickup->AddComponent<RigidBody>()->isKinematic = true;
    auto* sphere = pickup->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 1;
    // Gives the height at which a downward ray that sees triggers first hits something. A miss
    // returns -100, far from each expected height, so it fails the check instead of passing
    // unnoticed.
    auto hitY = [](float x = 0) {
        RaycastHit hit;
        if (!Physics::Raycast(Ray({x, 5, 0}, Vector3::down()), hit, 100, Physics::defaultRaycastLayers,
                              QueryTriggerInteraction::Collide))
            return -100.0f;
        return hit.point.y;
    };
    w.Step();
    EXPECT_NEAR(hitY(), 3.0f, 1e-3f);
    // The last scale is larger than the ones before it, so growing is covered as well as
    // shrinking. With radius 1, a scale of 0.25 puts the top at 2.25 and 1.5 puts it at 3.5.
    for (float scale : {0.5f, 0.25f, 1.5f}) {
        pickup->transform().SetLocalScale({scale, scale, scale});
        w.Step();
        EXPECT_NEAR(hitY(), 2.0f + scale, 1e-3f) << "scale " << scale;
    }
    pickup->transform().SetLocalScale({0, 0, 0});
    w.Step();
    // The ray is cast 0.3 beside the centre, so the result does not hang on whether a line can hit
    // a single point; the floor's top is at 0.5.
    EXPECT_NEAR(hitY(0.3f), 0.5f, 1e-3f) << "shrunk to nothing, a ray beside its centre meets the floor";
}

}  // namespace
