#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/FallBehaviour.h"
#include "engine/ragdoll/PinningBehaviour.h"
#include "engine/ragdoll/Puppet.h"
#include "tests/support/Humanoid.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// What drawing sees: the head bone as LateUpdate finds it.
struct HeadProbe : Behaviour {
    Vector3 head;
    void LateUpdate() override { head = transform().Find("hips/middleSpine/head")->position(); }
};

struct Staged {
    SceneObject* humanoid;
    Puppet* puppet;
    PinningBehaviour* pinning;
    RigidBody* hips;
};

Staged Stage(TestWorld& w) {
    SceneObject* ground = w.Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
    Staged s;
    s.humanoid = Humanoid::Build();
    s.puppet = s.humanoid->GetComponentInChildren<Puppet>();
    s.pinning = s.humanoid->GetComponentInChildren<PinningBehaviour>();
    s.hips = s.puppet ? s.puppet->hips() : nullptr;
    return s;
}

}  // namespace

TEST(Humanoid, HasTheNamedLimbsEachABodyJoinedToItsParentLimb) {
    TestWorld w;
    Staged s = Stage(w);
    ASSERT_NE(s.puppet, nullptr);
    ASSERT_EQ(s.puppet->muscles.size(), Humanoid::kLimbs.size());
    for (size_t i = 0; i < Humanoid::kLimbs.size(); ++i) {
        const std::string name(Humanoid::kLimbs[i]);
        const PuppetMuscle& m = s.puppet->muscles[i];
        ASSERT_TRUE(m.body && m.target) << name;
        EXPECT_EQ(m.body->sceneObject().name, name);
        EXPECT_EQ(m.target->sceneObject().name, name);
        EXPECT_NE(m.body->GetComponent<ConfigurableJoint>(), nullptr) << name << " carries a joint";
    }
    auto jointOf = [&](const char* limb) { return s.puppet->transform().Find(limb)->sceneObject().GetComponent<ConfigurableJoint>(); };
    EXPECT_FALSE(jointOf("hips")->connectedBody);
    EXPECT_EQ(jointOf("rightKnee")->connectedBody.get(), s.puppet->transform().Find("rightUpLeg")->sceneObject().GetComponent<RigidBody>());
    EXPECT_EQ(jointOf("leftHand")->connectedBody.get(), s.puppet->transform().Find("leftElbow")->sceneObject().GetComponent<RigidBody>());
    EXPECT_NE(s.humanoid->transform().Find("hips/middleSpine/rightUpperArm/rightElbow/rightHand"), nullptr);
    EXPECT_NE(s.humanoid->GetComponentInChildren<FallBehaviour>(), nullptr);
    EXPECT_EQ(s.humanoid->GetComponent<Animator>()->controller, &Humanoid::Controller());
}

TEST(Puppet, APinnedPuppetStandsAndWalksWithItsAnimation) {
    TestWorld w;
    Staged s = Stage(w);
    w.StepSeconds(2);
    EXPECT_EQ(s.pinning->state(), PuppetState::Pinned);
    EXPECT_NEAR(s.hips->position().y, 0.95f, 0.05f) << "standing";
    s.humanoid->GetComponent<Animator>()->SetFloat("Forward", 0.65f);
    w.StepSeconds(0.6);
    EXPECT_EQ(s.humanoid->GetComponent<Animator>()->currentStateName(), "Walk");
    // The legs follow the walk: the right knee body sits where the animated right knee is.
    RigidBody* knee = s.puppet->muscles[2].body.get();
    EXPECT_LT(Vector3::Distance(knee->position(), s.puppet->muscles[2].target->position()), 0.05f);
    EXPECT_NEAR(s.hips->position().y, 0.96f, 0.05f);
}

TEST(Puppet, UnpinnedItGoesLimpAndFallsAndWithoutGetUpStaysDown) {
    TestWorld w;
    Staged s = Stage(w);
    auto* probe = s.humanoid->AddComponent<HeadProbe>();
    w.StepSeconds(1);
    const float standingHead = s.puppet->muscles[8].body->position().y;
    s.pinning->canGetUp = false;
    s.pinning->SetState(PuppetState::Unpinned);
    EXPECT_FLOAT_EQ(s.puppet->effectivePinWeight(), 0.0f);
    w.StepSeconds(3);
    EXPECT_LT(s.hips->position().y, 0.4f) << "fallen";
    const Vector3 head = s.puppet->muscles[8].body->position();
    EXPECT_LT(head.y, standingHead - 0.6f);
    EXPECT_LT(Vector3::Distance(probe->head, head), 0.01f) << "drawing shows the bones where the bodies lie";
    EXPECT_GT(s.puppet->muscles[8].target->position().y, 1.4f)
        << "after the frame the bones are back in their animated pose";
    w.StepSeconds(5);
    EXPECT_EQ(s.pinning->state(), PuppetState::Unpinned);
    EXPECT_LT(s.hips->position().y, 0.4f) << "still down";
}

TEST(Puppet, WithGetUpItStandsUpAgainOnceAtRestWhereItLies) {
    TestWorld w;
    Staged s = Stage(w);
    w.StepSeconds(1);
    s.hips->AddForce({4, 0, 0}, ForceMode::VelocityChange);
    s.pinning->SetState(PuppetState::Unpinned);
    bool wasDown = false, gotUp = false;
    for (int i = 0; i < 60 * 12 && !gotUp; ++i) {
        w.Step();
        wasDown = wasDown || s.hips->position().y < 0.4f;
        gotUp = wasDown && s.pinning->state() == PuppetState::Pinned;
    }
    ASSERT_TRUE(wasDown);
    ASSERT_TRUE(gotUp);
    w.StepSeconds(1);
    EXPECT_NEAR(s.hips->position().y, 0.95f, 0.08f) << "standing again";
    Vector3 root = s.humanoid->transform().position();
    EXPECT_NEAR(root.y, 0.0f, 1e-4f);
    EXPECT_NEAR(s.hips->position().x, root.x, 0.15f) << "the character moved to where it lay";
}

TEST(Puppet, KinematicItFollowsTheAnimationAndIgnoresPushesActiveAHardHitKnocksItOver) {
    TestWorld w;
    Staged s = Stage(w);
    s.puppet->SetMode(PuppetMode::Kinematic);
    w.StepSeconds(0.5);
    for (auto& m : s.puppet->muscles) EXPECT_TRUE(m.body->isKinematic);
    s.hips->AddForce({30, 0, 0}, ForceMode::VelocityChange);
    w.StepSeconds(0.5);
    EXPECT_EQ(s.pinning->state(), PuppetState::Pinned);
    EXPECT_LT(Vector3::Distance(s.hips->position(), s.puppet->muscles[0].target->position()), 0.02f);

    s.puppet->SetMode(PuppetMode::Active);
    w.StepSeconds(0.5);
    for (auto& m : s.puppet->muscles) EXPECT_FALSE(m.body->isKinematic);
    s.pinning->canGetUp = false;
    s.hips->AddForce({50, 0, 0}, ForceMode::VelocityChange);
    w.StepSeconds(0.1);
    EXPECT_EQ(s.pinning->state(), PuppetState::Unpinned) << "knocked over";

    // Unpinning a kinematic puppet hands it to physics.
    TestWorld w2;
    Staged k = Stage(w2);
    k.puppet->SetMode(PuppetMode::Kinematic);
    w2.Step(3);
    k.pinning->SetState(PuppetState::Unpinned);
    EXPECT_EQ(k.puppet->mode, PuppetMode::Active);
    w2.StepSeconds(2);
    EXPECT_LT(k.hips->position().y, 0.4f);
}

TEST(FallBehaviour, ActivateDropsThePuppetForGood) {
    TestWorld w;
    Staged s = Stage(w);
    w.Step(5);
    s.humanoid->GetComponentInChildren<FallBehaviour>()->Activate();
    EXPECT_EQ(s.pinning->state(), PuppetState::Unpinned);
    EXPECT_FALSE(s.pinning->canGetUp);
}
