// Joints hold two bodies at their anchors, keep angular limits and project stretched joints back.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace Engine;
using Motion = ConfigurableJointMotion;

namespace {

// A kinematic anchor block at (0, 5, 0) and an arm reaching out along +x from it, jointed at the block.
struct Arm {
    RigidBody* anchor;
    RigidBody* arm;
    ConfigurableJoint* joint;
    Arm(TestWorld& w, Motion angular) {
        SceneObject* a = Place(w, "anchor", {0, 5, 0});
        a->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
        anchor = a->AddComponent<RigidBody>();
        anchor->isKinematic = true;
        SceneObject* o = Place(w, "arm", {1, 5, 0});
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->direction = 0;
        capsule->radius = 0.1f;
        // Centred on x = 1, the capsule runs from about 0.2 to 1.8 and so stays clear of the
        // block, which ends at 0.1.
        capsule->height = 1.6f;
        arm = o->AddComponent<RigidBody>();
        joint = o->AddComponent<ConfigurableJoint>();
        joint->connectedBody = anchor;
        // In the arm's own space: from its centre at (1, 5, 0) this is the world point (0, 5, 0),
        // the middle of the block.
        joint->anchor = {-1, 0, 0};
        joint->xMotion = joint->yMotion = joint->zMotion = Motion::Locked;
        joint->angularXMotion = joint->angularYMotion = joint->angularZMotion = angular;
        // The limits are set whatever the motion is; they bear on the arm when the angular motion
        // is Limited, and Locked and Free override them.
        joint->angularYLimit.limit = joint->angularZLimit.limit = 20;
        joint->lowAngularXLimit.limit = -20;
        joint->highAngularXLimit.limit = 20;
    }
    // Measured against a fixed world point, so it holds only while the anchor block stays where
    // the constructor put it.
    float Gap() const { return (arm->transform().TransformPoint({-1, 0, 0}) - Vector3(0, 5, 0)).magnitude(); }
    // Degrees between the arm's own x axis and the world's, from 0 when level to 180 when fully
    // turned over.
    float Droop() const { return Vector3::Angle(arm->transform().right(), Vector3::right()); }
};

struct DroopCase {
    const char* name;
    Motion angular;
    // Bounds in degrees on the largest droop seen during the run.
    float minDroop, maxDroop;
};

class JointDroop : public testing::TestWithParam<DroopCase> {};

// The arm starts level and swings down under gravity as far as the joint lets it.
TEST_P(JointDroop, HoldsTheAnchorAndTurnsAsFarAsItsLimits) {
    TestWorld w;
    Arm a(w, GetParam().angular);
    float gap = 0, droop = 0;
    for (int i = 0; i < 120; ++i) {
        w.Step();
        // The worst values over the whole run are kept, so a brief separation or overshoot counts
        // even if the joint recovers.
        gap = std::max(gap, a.Gap());
        droop = std::max(droop, a.Droop());
    }
    EXPECT_LT(gap, 0.03f);
    EXPECT_GE(droop, GetParam().minDroop);
    EXPECT_LE(droop, GetParam().maxDroop);
}

// The Limited range brackets the 20 degree limit. A free arm must swing to nearly straight down,
// which is 90, and since an angle cannot exceed 180, its upper bound of 181 leaves it
// unrestricted.
INSTANTIATE_TEST_SUITE_P(Limits, JointDroop,
                         testing::Values(DroopCase{"Locked", Motion::Locked, 0, 2},
                                         DroopCase{"Limited", Motion::Limited, 17, 25},
                                         DroopCase{"Free", Motion::Free, 85, 181}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigurableJoint, ProjectionPutsAStretchedJointBackWithinItsDistance) {
    for (bool project : {false, true}) {
        TestWorld w;
        Arm a(w, Motion::Free);
        a.joint->projectionMode = project ? JointProjectionMode::PositionAndRotation : JointProjectionMode::None;
        a.joint->projectionDistance = 0.05f;
        w.Step(3);
        // At 400 units per second the arm would travel 8 units in one 20 ms step, far more than
        // the joint can be expected to absorb without projection.
        a.arm->AddForce({0, -400, 0}, ForceMode::VelocityChange);
        w.Step(2);
        if (project) EXPECT_LE(a.Gap(), 0.05f + 1e-3f);
        else EXPECT_GT(a.Gap(), 0.1f) << "the violent pull stretches an unprojected joint";
    }
}

TEST(ConfigurableJoint, JoinedToTheWorldWhenNoBodyIsConnected) {
    TestWorld w;
    SceneObject* o = Place(w, "pendulum", {0, 3, 0});
    o->AddComponent<SphereCollider>()->radius = 0.2f;
    RigidBody* body = o->AddComponent<RigidBody>();
    auto* joint = o->AddComponent<ConfigurableJoint>();
    // One unit above the body, which puts the joint at the world point (0, 4, 0), where the gap is
    // measured.
    joint->anchor = {0, 1, 0};
    joint->xMotion = joint->yMotion = joint->zMotion = Motion::Locked;
    body->SetVelocity({3, 0, 0});
    float gap = 0, reach = 0;
    for (int i = 0; i < 120; ++i) {
        w.Step();
        gap = std::max(gap, Vector3::Distance(o->transform().TransformPoint({0, 1, 0}), {0, 4, 0}));
        reach = std::max(reach, o->transform().position().x);
    }
    EXPECT_LT(gap, 0.03f);
    EXPECT_GT(reach, 0.5f) << "it swung out on its string";
    // The test never sets connectedAnchor, so the joint has to derive it from its anchor and the
    // body's starting position.
    EXPECT_NEAR(joint->connectedAnchor.y, 4, 1e-4f) << "the world anchor is worked out";
}

TEST(ConfigurableJoint, WithoutABodyOnItsObjectItReportsOnce) {
    TestWorld w;
    SceneObject* o = Place(w, "lonely", {0, 0, 0});
    o->AddComponent<ConfigurableJoint>();
    w.Step(5);
    // Five frames must give one line in the log, not one per frame.
    EXPECT_EQ(w.CountLines("ConfigurableJoint on lonely needs a RigidBody"), 1);
}

}  // namespace
