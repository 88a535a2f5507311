// Physics components as designers write them in scene data.
#include <gtest/gtest.h>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace Engine;

namespace {

// Loads one scene covering the physics components, compares a selection of fields with the data,
// then lets the world run to show that the values also take effect.
TEST(PhysicsModule, SceneDataSetsEveryComponentByItsFieldNames) {
    TestWorld w;
    ASSERT_TRUE(w.LoadScene(R"({"objects": [
      {"id": "floor", "name": "Floor", "layer": 9, "components": [
        {"type": "BoxCollider", "fields": {"size": [10, 1, 10], "center": [0, -0.5, 0]}}]},
      {"id": "zone", "name": "Zone", "position": [0, 0.5, 0], "components": [
        {"type": "CapsuleCollider", "fields": {"isTrigger": true, "radius": 0.25, "height": 3, "direction": 2}}]},
      {"id": "anchor", "name": "Anchor", "position": [0, 4, 0], "components": [
        {"type": "RigidBody", "fields": {"isKinematic": true}},
        {"type": "SphereCollider", "fields": {"radius": 0.1}}]},
      {"id": "ball", "name": "Ball", "position": [0, 3, 0], "components": [
        {"type": "Engine::RigidBody", "fields": {"mass": 2.5, "useGravity": true, "drag": 0.1, "angularDrag": 1}},
        {"type": "SphereCollider", "fields": {"radius": 0.5}},
        {"type": "ConfigurableJoint", "enabled": false, "fields": {
          "connectedBody": {"ref": "anchor", "component": "RigidBody"}, "anchor": [0, 1, 0],
          "xMotion": "Locked", "yMotion": "Limited", "linearLimit": {"limit": 0.5},
          "angularXMotion": "Limited", "lowAngularXLimit": {"limit": -20}, "highAngularXLimit": {"limit": 40},
          "projectionMode": "PositionAndRotation", "projectionDistance": 0.2, "enableCollision": true}}]}
    ]})")) << (w.lines().empty() ? "" : w.lines()[0]);

    auto* ball = w.Find("Ball");
    auto* body = ball->GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(body->mass, 2.5f);
    EXPECT_FLOAT_EQ(body->drag, 0.1f);
    auto* joint = ball->GetComponent<ConfigurableJoint>();
    // The reference names an object by its id and a component by its type, so it must resolve to
    // the anchor's body and not to the object.
    EXPECT_EQ(joint->connectedBody.get(), w.Find("Anchor")->GetComponent<RigidBody>());
    // Enumerations are written in the data by name, and nested limits as objects with their own
    // fields.
    EXPECT_EQ(joint->yMotion, ConfigurableJointMotion::Limited);
    EXPECT_FLOAT_EQ(joint->highAngularXLimit.limit, 40);
    EXPECT_EQ(joint->projectionMode, JointProjectionMode::PositionAndRotation);
    auto* zone = w.Find("Zone")->GetComponent<CapsuleCollider>();
    EXPECT_TRUE(zone->isTrigger);
    EXPECT_EQ(zone->direction, 2);

    // The data describes a working world: the ball drops onto the floor through the trigger.
    auto* hooks = w.Find("Zone")->AddComponent<HookRecorder>();
    // The joint is loaded disabled, so nothing ties the ball to the anchor and it is free to fall.
    w.StepSeconds(2);
    // The floor's box is 1 high and centred at -0.5, so its top is at 0 and the ball rests at its
    // radius, 0.5.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(hooks->triggers, 1);
    RaycastHit hit;
    // At x = 4 the ray is still over the floor, which reaches 5, and well away from the ball and
    // the anchor.
    ASSERT_TRUE(Physics::Raycast(Ray({4, 5, 0}, Vector3::down()), hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-3f) << "the floor's center moved it down half a unit";
    EXPECT_EQ(hit.collider()->sceneObject().layer, 9);
}

// A misspelt name must fail the load as a whole instead of leaving a default motion behind, and
// the log has to name the field so that a designer can find it.
TEST(PhysicsModule, AnUnknownMotionNameIsALoadError) {
    TestWorld w;
    EXPECT_FALSE(w.LoadScene(R"({"objects": [{"name": "J", "components": [
        {"type": "RigidBody"}, {"type": "ConfigurableJoint", "fields": {"xMotion": "Loose"}}]}]})"));
    EXPECT_TRUE(w.HasLine("xMotion")) << (w.lines().empty() ? "" : w.lines()[0]);
}

}  // namespace
