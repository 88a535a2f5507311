// Bodies fall, rest, switch between kinematic and dynamic, take velocity changes and stay in step with their
// transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace Engine;

namespace {

// The resting height is that of the object's centre: floor top 0.5 plus half a unit of shape gives
// 1.0 in all three cases.
struct RestCase {
    const char* name;
    Collider::Shape shape;
    float restingY;  // floor top at 0.5
};

class RestsOnFloor : public testing::TestWithParam<RestCase> {};

TEST_P(RestsOnFloor, FallsUnderGravityAndComesToRestOnTheBox) {
    TestWorld w;
    StaticBox(w, "floor");
    SceneObject* o = Place(w, "body", {0, 5, 0});
    // The collider is added before the body, so the body has its shape by the first step.
    switch (GetParam().shape) {
        case Collider::Shape::Sphere: o->AddComponent<SphereCollider>(); break;
        case Collider::Shape::Box: o->AddComponent<BoxCollider>(); break;
        case Collider::Shape::Capsule: {
            auto* c = o->AddComponent<CapsuleCollider>();
            // Lying down, the capsule's centre rests one radius above the floor, at the same
            // height as the sphere and the box.
            c->direction = 0;  // lying along x
            break;
        }
    }
    auto* body = o->AddComponent<RigidBody>();

    w.StepSeconds(0.5);
    // Free fall: 5 - g t^2 / 2 (the fixed steps of 0.5 s of frames).
    double t = Time::fixedTime();
    // The time simulated is read back because whole fixed steps need not add up to exactly 0.5 s.
    // At t = 0.5 the height is 5 - 4.905 * 0.25 = 3.77, still clear of the floor; the tolerance of
    // 0.1 absorbs the difference between stepping and the exact formula.
    EXPECT_NEAR(o->transform().position().y, 5.0 - 0.5 * 9.81 * t * t, 0.1);
    EXPECT_LT(body->velocity().y, -4.0f);

    // The fall of 4 units takes about 0.9 s in all, so this leaves over three seconds to settle
    // and fall asleep.
    w.StepSeconds(4);
    Vector3 p = o->transform().position();
    EXPECT_NEAR(p.y, GetParam().restingY, 0.03f);
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.z, 0, 1e-3f);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    EXPECT_EQ(body->position(), p) << "the body writes its pose to the transform";
    EXPECT_TRUE(body->IsSleeping()) << "a body at rest sleeps";
}

INSTANTIATE_TEST_SUITE_P(Shapes, RestsOnFloor,
                         testing::Values(RestCase{"Sphere", Collider::Shape::Sphere, 1.0f},
                                         RestCase{"Box", Collider::Shape::Box, 1.0f},
                                         RestCase{"Capsule", Collider::Shape::Capsule, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks one body through kinematic, dynamic and kinematic again. Each phase starts from the pose
// the last one left, so the order of the blocks matters.
TEST(RigidBody, KinematicBodyHoldsStillFollowsItsTransformAndFallsWhenSwitchedOff) {
    TestWorld w;
    StaticBox(w, "floor");
    RigidBody* body = Ball(w, "ball", {0, 3, 0});
    body->isKinematic = true;
    w.StepSeconds(1);
    EXPECT_EQ(body->transform().position(), Vector3(0, 3, 0));

    body->transform().SetPosition({1, 4, 0});
    w.Step(3);
    EXPECT_EQ(body->position(), Vector3(1, 4, 0)) << "a kinematic body follows its transform";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({1, 10, 0}, Vector3::down()), hit));
    // The ball's top, 4 + 0.5, shows that the ray meets the collider at its new place and not at
    // the old one at x = 0.
    EXPECT_NEAR(hit.point.y, 4.5f, 1e-3f);
    EXPECT_EQ(hit.rigidBody(), body);

    body->isKinematic = false;
    w.StepSeconds(0.5);
    // Half a second of free fall from y = 4 is about 1.2 units, to roughly 2.8 at nearly 4.9 units
    // per second; both bounds leave some slack.
    EXPECT_LT(body->transform().position().y, 3.2f) << "dynamic again, it falls";
    EXPECT_LT(body->velocity().y, -3.0f);

    body->isKinematic = true;
    // One step lets the switch take effect before the pose to be held is recorded.
    w.Step();
    Vector3 held = body->transform().position();
    w.StepSeconds(0.5);
    EXPECT_EQ(body->transform().position(), held) << "kinematic again, it stops where it is";
    EXPECT_EQ(body->velocity(), Vector3::zero());
}

// Covers both kinds of body: a sleeping dynamic ball may be placed without waking, and a kinematic
// body stays asleep only until its transform is moved.
TEST(RigidBody, ASleepingBodyIsPlacedWithoutWakingAndAKinematicOneSleepsUntilMoved) {
    TestWorld w(0.02f);  // one fixed step a frame
    StaticBox(w, "floor");
    RigidBody* ball = Ball(w, "ball", {0, 1, 0});
    w.Step(2);
    ball->Sleep();
    w.Step();
    ASSERT_TRUE(ball->IsSleeping());
    // Put with its underside at 1.2 - 0.5 = 0.7, the ball hangs 0.2 above the floor. Had it been
    // woken, it would drop during the next five steps, and the exact position check would fail.
    ball->PlaceAsleep({0.5f, 1.2f, 0}, Quaternion::identity());
    w.Step(5);
    EXPECT_TRUE(ball->IsSleeping()) << "put there, not woken: it hangs where it was put";
    EXPECT_EQ(ball->position(), Vector3(0.5f, 1.2f, 0));
    EXPECT_EQ(ball->transform().position(), Vector3(0.5f, 1.2f, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 10, 0}, Vector3::down()), hit)) << "rays find it where it was put";
    EXPECT_NEAR(hit.point.y, 1.7f, 1e-3f);
    ball->WakeUp();
    // Ten steps are 0.2 s, enough to fall about 0.2 units, so the ball has come down close to its
    // resting height of 1.
    w.Step(10);
    EXPECT_LT(ball->position().y, 1.1f) << "woken, it falls";
    // The ball is awake here, so this call moves it and leaves it awake. The checks come before
    // any step, so the move must be visible at once.
    ball->PlaceAsleep({0, 3, 0}, Quaternion::identity());
    EXPECT_FALSE(ball->IsSleeping());
    EXPECT_EQ(ball->position(), Vector3(0, 3, 0)) << "an awake body is teleported";

    RigidBody* held = Ball(w, "held", {3, 2, 0});
    held->isKinematic = true;
    w.Step(2);
    held->Sleep();
    w.Step(5);
    EXPECT_TRUE(held->IsSleeping()) << "a kinematic body sleeps when told to";
    held->transform().SetPosition({3, 2.5f, 0});
    w.Step();
    EXPECT_FALSE(held->IsSleeping()) << "moved, it wakes";
    EXPECT_EQ(held->position(), Vector3(3, 2.5f, 0));
    // Three seconds without moving: lying still puts a dynamic body to sleep, as in
    // FallsUnderGravityAndComesToRestOnTheBox, but not a kinematic one.
    w.StepSeconds(3);
    EXPECT_FALSE(held->IsSleeping()) << "and never falls asleep by itself";
}

TEST(RigidBody, KinematicBodyMovedByCodePushesADynamicOne) {
    TestWorld w;
    StaticBox(w, "floor");
    RigidBody* ball = Ball(w, "ball", {0, 1, 0});
    SceneObject* pusher = Place(w, "pusher", {-3, 1, 0});
    pusher->AddComponent<BoxCollider>();
    pusher->AddComponent<RigidBody>()->isKinematic = true;
    w.StepSeconds(1);
    // The ball must not have drifted while settling, otherwise its later position would not be due
    // to the pusher.
    ASSERT_NEAR(ball->transform().position().x, 0, 1e-3f);

    for (int i = 0; i < 90; ++i) {
        // Ninety moves of 0.05 take the pusher from x = -3 to 1.5. Its front face ends at 2.0, so
        // a ball still ahead of it has its centre beyond that.
        pusher->transform().Translate({0.05f, 0, 0}, Space::World);
        w.Step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.5f, 1e-4f) << "nothing pushes a kinematic body back";
    EXPECT_GT(ball->transform().position().x, 2.0f) << "the ball was pushed ahead of the box";
}

// Gravity is off, so the only velocity the body can have is the one drawn from its moves, and it
// stays constant after the release.
TEST(RigidBody, AKinematicBodyLetGoFliesOnWithTheVelocityOfItsLastMove) {
    TestWorld w(0.02f);  // one fixed step a frame
    Physics::SetGravity({0, 0, 0});
    RigidBody* body = Ball(w, "held", {0, 0, 0});
    body->isKinematic = true;
    w.Step();
    for (int i = 1; i <= 5; ++i) {
        // Each 0.02 s step moves the transform 0.06 units, which is 3 units per second. One move
        // for each fixed step is what makes this speed exact.
        body->transform().SetPosition({0.06f * static_cast<float>(i), 0, 0});
        w.Step();
    }
    EXPECT_NEAR(body->velocity().x, 3, 1e-3f) << "a kinematic body moves at the speed of its transform";
    body->isKinematic = false;
    w.Step(10);
    EXPECT_NEAR(body->velocity().x, 3, 1e-3f);
    // It was let go at 5 * 0.06 = 0.3 and coasts ten more steps of 0.06, to 0.9.
    EXPECT_NEAR(body->transform().position().x, 0.3f + 10 * 0.06f, 1e-3f);

    body->SetPosition({0, 0, 0});
    body->isKinematic = true;
    w.Step();
    // Set through the body, not the transform. Taken as a move, 5 units in one 0.02 s step would
    // give a velocity of 250.
    body->SetPosition({5, 0, 0});  // a teleport, not a move
    w.Step();
    EXPECT_EQ(body->velocity(), Vector3::zero());
}

TEST(RigidBody, VelocityChangeIgnoresMassAndFollowsAKinematicSwitchOfTheSameFrame) {
    TestWorld w;
    Physics::SetGravity({0, 0, 0});
    RigidBody* light = Ball(w, "light", {0, 0, 0});
    RigidBody* heavy = Ball(w, "heavy", {5, 0, 0});
    heavy->mass = 50;
    heavy->isKinematic = true;
    w.Step();

    // The switch and the push fall in the same frame with no step between them. The push must act
    // on the body as dynamic, or the heavy ball would not reach 3.
    heavy->isKinematic = false;
    for (RigidBody* b : {light, heavy}) b->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    w.Step();
    EXPECT_NEAR(light->velocity().z, 3, 1e-4f);
    EXPECT_NEAR(heavy->velocity().z, 3, 1e-4f);

    // Impulses are divided by mass, on top of the 3 that both already have: 3 / 1 brings the light
    // ball to 6, and 50 / 50 brings the heavy one to 4.
    light->AddForce({0, 0, 3}, ForceMode::Impulse);  // mass 1: the same change
    heavy->AddForce({0, 0, 50}, ForceMode::Impulse);  // mass 50: one unit per second
    w.Step();
    EXPECT_NEAR(light->velocity().z, 6, 1e-4f);
    EXPECT_NEAR(heavy->velocity().z, 4, 1e-4f);
}

TEST(RigidBody, TransformMovedByCodeMovesADynamicBodyAndSetPositionTeleports) {
    TestWorld w;
    Physics::SetGravity({0, 0, 0});
    RigidBody* body = Ball(w, "ball", {0, 0, 0});
    body->SetVelocity({1, 0, 0});
    w.Step(2);
    float x = body->transform().position().x;
    EXPECT_GT(x, 0.0f);

    // Moving the transform is picked up by the following steps, whereas SetPosition further down
    // is checked without any step.
    body->transform().SetPosition({0, 7, 0});
    w.Step(2);
    EXPECT_NEAR(body->position().y, 7, 1e-5f);
    EXPECT_NEAR(body->velocity().x, 1, 1e-5f) << "a moved transform keeps the velocity";

    body->SetPosition({0, -7, 0});
    EXPECT_EQ(body->transform().position(), Vector3(0, -7, 0)) << "SetPosition moves the object at once";
    RaycastHit hit;
    // Cast from below with no step since the teleport; the ray meets the ball's underside at -7 -
    // 0.5 = -7.5.
    ASSERT_TRUE(Physics::Raycast(Ray({0, -20, 0}, Vector3::up()), hit));
    EXPECT_NEAR(hit.point.y, -7.5f, 1e-3f);
}

// The parent moves up and the child along z, each for one second. If the child's pose were written
// before its parent's, the parent's write would carry the child up with it, and its y would not
// stay at 0.
TEST(RigidBody, NestedBodiesWriteTheirPosesParentsFirst) {
    TestWorld w;
    Physics::SetGravity({0, 0, 0});
    SceneObject* parent = Place(w, "parent", {0, 0, 0});
    parent->AddComponent<SphereCollider>();
    RigidBody* pb = parent->AddComponent<RigidBody>();
    SceneObject* child = Place(w, "child", {3, 0, 0}, &parent->transform());
    child->AddComponent<SphereCollider>();
    RigidBody* cb = child->AddComponent<RigidBody>();
    pb->SetVelocity({0, 1, 0});
    cb->SetVelocity({0, 0, 1});
    w.StepSeconds(1);
    Vector3 pp = parent->transform().position(), cp = child->transform().position();
    EXPECT_NEAR(pp.y, 1, 0.03f);
    EXPECT_NEAR(cp.x, 3, 1e-3f);
    EXPECT_NEAR(cp.y, 0, 1e-3f) << "the child keeps its own world pose while the parent moves";
    EXPECT_NEAR(cp.z, 1, 0.03f);
}

TEST(RigidBody, NestedBodiesAtRestFallAsleep) {
    TestWorld w;
    StaticBox(w, "floor");
    SceneObject* parent = Place(w, "parent", {0, 2, 0});
    // The turned parent, with the scaled child below, makes the child's world pose go through a
    // real conversion to local values and back, where rounding could look like a move and wake it.
    parent->transform().SetEulerAngles({0, 30, 0});
    parent->AddComponent<BoxCollider>();
    RigidBody* pb = parent->AddComponent<RigidBody>();
    SceneObject* child = Place(w, "child", {2, 3, 0}, &parent->transform());
    // Halves the sphere's radius of 0.5 to 0.25, so the child rests at 0.5 + 0.25 = 0.75.
    child->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    child->AddComponent<SphereCollider>();
    RigidBody* cb = child->AddComponent<RigidBody>();
    w.StepSeconds(6);
    EXPECT_NEAR(child->transform().position().y, 0.75f, 0.03f);
    EXPECT_TRUE(pb->IsSleeping());
    EXPECT_TRUE(cb->IsSleeping()) << "a pose written back reads back the same, so nothing wakes the child";
}

TEST(RigidBody, CollidersOfDescendantsMoveWithTheNearestBody) {
    TestWorld w;
    StaticBox(w, "floor");
    SceneObject* root = Place(w, "root", {0, 4, 0});
    RigidBody* body = root->AddComponent<RigidBody>();
    // Two feet below the root: the body rests on them, its own object hovering above the floor.
    for (float x : {-1.0f, 1.0f}) {
        // The position is in world space, so each foot's centre is 1 unit below the root at y = 4.
        SceneObject* foot = Place(w, "foot", {x, 3, 0}, &root->transform());
        foot->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    }
    w.StepSeconds(4);
    // The feet reach 1 + 0.25 below the root, so on a floor with its top at 0.5 the root comes to
    // rest at 1.75.
    EXPECT_NEAR(root->transform().position().y, 1.75f, 0.03f);
    EXPECT_NEAR(Vector3::Angle(root->transform().up(), Vector3::up()), 0, 1.0f);
    RaycastHit hit;
    // The root has no collider of its own. The ray at x = 1 strikes a foot, and the hit still
    // reports the body and transform of the root.
    ASSERT_TRUE(Physics::Raycast(Ray({1, 10, 0}, Vector3::down()), hit));
    EXPECT_EQ(hit.rigidBody(), body);
    EXPECT_EQ(hit.transform(), &root->transform()) << "a hit names the body's transform";
    EXPECT_NE(hit.collider()->sceneObject().name, "root");
}

}  // namespace

namespace {

// A body faster than its own size per step is swept through the step: it stops on a thin floor instead of
// appearing below it (a thrown limb against a 0.1-unit ground).
TEST(RigidBody, AFastSmallBodyDoesNotPassThroughAThinFloor) {
    TestWorld w;
    StaticBox(w, "floor", {0, 0, 0}, {20, 0.1f, 20});
    RigidBody* limb = Ball(w, "limb", {0, 3, 0}, 0.08f);
    w.Step();
    limb->SetVelocity({0, -60, 0});  // 1.2 units a step, 15 times its radius
    for (int i = 0; i < 30; ++i) w.Step();
    // Starting near y = 3, steps of 1.2 would end at about 1.8, 0.6 and -0.6. None of these
    // touches a floor that spans only -0.05 to 0.05, so checking end positions alone would miss
    // it.
    EXPECT_GT(limb->position().y, 0.0f) << "the limb went through the floor";
}

}  // namespace
