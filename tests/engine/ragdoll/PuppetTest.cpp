/*
 * Steps a simulated world with a humanoid on a box floor and checks how its physics bodies follow,
 * leave and return to the animated bones. Stage builds the same scene for every test; a test then
 * changes the pinning state, the puppet mode or an animator parameter, steps the world and
 * measures. Positions come from simulation, so they are compared within tolerances. The sleep
 * comparisons run one scenario twice, with sleeping allowed and forbidden, and require nearly
 * equal outcomes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/FallBehaviour.h"
#include "engine/ragdoll/PinningBehaviour.h"
#include "engine/ragdoll/Puppet.h"
#include "tests/support/Humanoid.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Counts the contacts its object hears.
struct HitProbe : Behaviour {
    int hits = 0;
    void OnCollisionEnter(const Collision&) override { ++hits; }
};

// What drawing sees: the head bone as LateUpdate finds it.
struct HeadProbe : Behaviour {
    Vector3 head;
    // The pose seen here can differ from the one left after the frame. The falling test uses that:
    // it compares this value with the fallen head body, then finds the bone itself back at
    // standing height.
    void LateUpdate() override { head = transform().Find("hips/middleSpine/head")->position(); }
};

// Raw pointers into the scene of one test; the struct owns none of them.
struct Staged {
    SceneObject* humanoid;
    Puppet* puppet;
    PinningBehaviour* pinning;
    RigidBody* hips;
};

Staged Stage(TestWorld& w) {
    SceneObject* ground = w.Create("Ground");
    // A box of height 1 centred at -0.5 has its top at y = 0, so heights in the tests are heights
    // above the floor.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
    Staged s;
    s.humanoid = Humanoid::Build();
    s.puppet = s.humanoid->GetComponentInChildren<Puppet>();
    s.pinning = s.humanoid->GetComponentInChildren<PinningBehaviour>();
    // Stays null when there is no puppet, so a test can report that with an assertion instead of
    // crashing here.
    s.hips = s.puppet ? s.puppet->hips() : nullptr;
    return s;
}

}  // namespace

TEST(Humanoid, HasTheNamedLimbsEachABodyJoinedToItsParentLimb) {
    TestWorld w;
    Staged s = Stage(w);
    ASSERT_NE(s.puppet, nullptr);
    ASSERT_EQ(s.puppet->muscles.size(), Humanoid::kLimbs.size());
    // Muscles come in the order of kLimbs. Other tests depend on it when they index by number: 0
    // for the hips, 2 for the right knee, 8 for the head.
    for (size_t i = 0; i < Humanoid::kLimbs.size(); ++i) {
        const std::string name(Humanoid::kLimbs[i]);
        const PuppetMuscle& m = s.puppet->muscles[i];
        ASSERT_TRUE(m.body && m.target) << name;
        EXPECT_EQ(m.body->sceneObject().name, name);
        EXPECT_EQ(m.target->sceneObject().name, name);
        EXPECT_NE(m.body->GetComponent<ConfigurableJoint>(), nullptr) << name << " carries a joint";
    }
    auto jointOf = [&](const char* limb) { return s.puppet->transform().Find(limb)->sceneObject().GetComponent<ConfigurableJoint>(); };
    // The hips are the root of the body chain, so their joint has nothing to connect to.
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
    // The standing height is measured, not assumed, so the fall is judged against this puppet's
    // own head.
    const float standingHead = s.puppet->muscles[8].body->position().y;
    // Cleared before unpinning, so the puppet cannot rise again while the test measures it lying
    // down.
    s.pinning->canGetUp = false;
    s.pinning->SetState(PuppetState::Unpinned);
    // Read before any step: unpinning removes the pin weight at once, not on the next frame.
    EXPECT_FLOAT_EQ(s.puppet->effectivePinWeight(), 0.0f);
    w.StepSeconds(3);
    EXPECT_LT(s.hips->position().y, 0.4f) << "fallen";
    const Vector3 head = s.puppet->muscles[8].body->position();
    EXPECT_LT(head.y, standingHead - 0.6f);
    EXPECT_LT(Vector3::Distance(probe->head, head), 0.01f) << "drawing shows the bones where the bodies lie";
    // The target is the bone, not the body. It stands above 1.4 while the body lies at least 0.6
    // below its standing height, so the fallen pose is not left on the bones.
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
    // The sideways push makes the puppet come to rest away from its starting point. Without it,
    // the check that the character moved to where it lay would prove little.
    s.hips->AddForce({4, 0, 0}, ForceMode::VelocityChange);
    s.pinning->SetState(PuppetState::Unpinned);
    bool wasDown = false, gotUp = false;
    // The limit of 60 * 12 = 720 frames makes a puppet that never rises fail the asserts below
    // instead of looping for ever.
    for (int i = 0; i < 60 * 12 && !gotUp; ++i) {
        w.Step();
        wasDown = wasDown || s.hips->position().y < 0.4f;
        // Being pinned counts as getting up only after the hips have been below 0.4, so a puppet
        // that never fell cannot pass.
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
    // A velocity change of 30 would throw a free body far off; a kinematic one must stay within
    // 0.02 of its bone.
    s.hips->AddForce({30, 0, 0}, ForceMode::VelocityChange);
    w.StepSeconds(0.5);
    EXPECT_EQ(s.pinning->state(), PuppetState::Pinned);
    EXPECT_LT(Vector3::Distance(s.hips->position(), s.puppet->muscles[0].target->position()), 0.02f);

    s.puppet->SetMode(PuppetMode::Active);
    w.StepSeconds(0.5);
    for (auto& m : s.puppet->muscles) EXPECT_FALSE(m.body->isKinematic);
    // Without this the puppet might recover, and the state read below could no longer show the
    // knock.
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
    // Checked before the next step, because the mode has to change within the SetState call.
    // Bodies left kinematic could not fall.
    EXPECT_EQ(k.puppet->mode, PuppetMode::Active);
    w2.StepSeconds(2);
    EXPECT_LT(k.hips->position().y, 0.4f);
}

TEST(Puppet, StandingStillItsBodiesSleepSoonAndStayWhereTheAnimationHasThem) {
    // Where the bodies are after a few seconds of idle, asleep or driven all along.
    auto stand = [](bool canSleep, double& asleepAfter, std::vector<Vector3>& bodies) {
        TestWorld w;
        Staged s = Stage(w);
        s.puppet->canSleep = canSleep;
        asleepAfter = -1;
        for (int frame = 0; frame < 4 * 60; ++frame) {
            w.Step();
            if (asleepAfter < 0 && s.puppet->asleep()) asleepAfter = Time::time();
        }
        // Read after the last frame, so it also catches a puppet that fell asleep early and was
        // woken again.
        EXPECT_EQ(s.puppet->asleep(), canSleep) << "the idle's breathing does not wake it";
        for (auto& m : s.puppet->muscles) {
            EXPECT_EQ(m.body->IsSleeping(), canSleep) << m.body->sceneObject().name;
            bodies.push_back(m.body->position());
        }
    };
    double slept = 0, never = 0;
    std::vector<Vector3> asleep, driven;
    stand(true, slept, asleep);
    stand(false, never, driven);
    EXPECT_GE(slept, 0.0);
    EXPECT_LT(slept, 1.0) << "asleep within a second of standing";
    EXPECT_LT(never, 0.0);
    // Fatal, because the loop indexes both lists by the size of the first.
    ASSERT_EQ(asleep.size(), driven.size());
    for (size_t i = 0; i < asleep.size(); ++i)
        EXPECT_LT(Vector3::Distance(asleep[i], driven[i]), 0.005f) << Humanoid::kLimbs[i];
}

TEST(Puppet, ItWakesTheStepItsAnimationMovesItsModeChangesOrItIsPushed) {
    TestWorld w(0.02f);  // one fixed step a frame
    Staged s = Stage(w);
    Animator* animator = s.humanoid->GetComponent<Animator>();
    // A result of 0 or more means the condition came true within the given time. Starting from
    // sleep matters, since the rest of the test is about waking.
    ASSERT_GE(w.StepUntil([&] { return s.puppet->asleep(); }, 2), 0);

    // A walk: the pose strays from the one it slept in.
    animator->SetFloat("Forward", 0.65f);
    bool strayed = false;
    // At 0.02 a frame, 50 frames give the walk one second to wake the puppet. The distances are
    // taken after each step, including the one that wakes it, so limbs left more than 0.1 behind
    // are noticed.
    for (int i = 0; i < 50 && s.puppet->asleep(); ++i) {
        w.Step();
        for (size_t m = 0; m < s.puppet->muscles.size(); ++m)
            strayed = strayed || Vector3::Distance(s.puppet->targetPosition(static_cast<int>(m)),
                                                   s.puppet->muscles[m].body->position()) > 0.1f;
    }
    EXPECT_FALSE(s.puppet->asleep()) << "walking wakes it";
    EXPECT_FALSE(strayed) << "it woke before its limbs fell behind";
    animator->SetFloat("Forward", 0);
    ASSERT_GE(w.StepUntil([&] { return s.puppet->asleep(); }, 3), 0) << "standing again, it sleeps again";

    // Each of these wakes it in the next step, before its drive.
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"a push", [&] { s.hips->AddForce({0.2f, 0, 0}, ForceMode::VelocityChange); }},
        {"a limb held kinematic", [&] { s.puppet->muscles[8].body->isKinematic = true; }},
        {"kinematic mode", [&] { s.puppet->SetMode(PuppetMode::Kinematic); }},
        {"active mode", [&] { s.puppet->SetMode(PuppetMode::Active); }},
        {"its object moved", [&] { s.humanoid->transform().Translate({0.01f, 0, 0}, Space::World); }},
        {"unpinned", [&] { s.pinning->SetState(PuppetState::Unpinned); }},
    };
    // The order of the cases matters. Kinematic mode comes before active mode so that both are
    // real changes, and unpinning comes last because it lets the puppet fall.
    for (const Case& c : cases) {
        ASSERT_GE(w.StepUntil([&] { return s.puppet->asleep(); }, 3), 0) << "asleep before " << c.what;
        c.act();
        // Exactly one step is allowed: waking any later is a failure.
        w.Step();
        EXPECT_FALSE(s.puppet->asleep()) << c.what;
        // Puts the head body back in line with the puppet's mode. It undoes the case that held
        // this limb kinematic, yet leaves it kinematic after the switch to kinematic mode, so the
        // next case can start from sleep.
        s.puppet->muscles[8].body->isKinematic = s.puppet->mode == PuppetMode::Kinematic;
    }
}

// The hips' velocity in the first step after a slap, and where they are a second later.
struct SlapResult {
    // The defaults are the opposite of what the sleeping run must show, so a field left unset
    // fails the test.
    bool asleepBefore = false, asleepAfter = true;
    Vector3 firstVelocity, later;
};

// Both runs are identical except for canSleep, so a difference in the results comes from sleeping.
// The 1.5 seconds are 75 steps of 0.02, time enough to fall asleep.
SlapResult Slap(bool canSleep) {
    TestWorld w(0.02f);
    Staged s = Stage(w);
    s.puppet->canSleep = canSleep;
    w.StepSeconds(1.5);
    SlapResult r;
    r.asleepBefore = s.puppet->asleep();
    s.pinning->canGetUp = false;
    s.pinning->SetState(PuppetState::Unpinned);
    // Pushed after unpinning but before the next step, so a sleeping puppet has to wake and take
    // the full push within one step.
    s.hips->AddForce({0, 3, 6}, ForceMode::VelocityChange);
    w.Step();
    r.asleepAfter = s.puppet->asleep();
    r.firstVelocity = s.hips->velocity();
    w.StepSeconds(1);
    r.later = s.hips->position();
    return r;
}

TEST(Puppet, ASleepingPuppetSlappedFliesAsAnAwakeOneDoes) {
    SlapResult awake = Slap(false), slept = Slap(true);
    EXPECT_FALSE(awake.asleepBefore);
    EXPECT_TRUE(slept.asleepBefore);
    EXPECT_FALSE(slept.asleepAfter);
    // Of the 6 given along z the hips must keep more than half after one step, as the joined limbs
    // take a share. This also rules out two runs that agree because neither moved.
    EXPECT_GT(awake.firstVelocity.z, 3.0f);
    EXPECT_LT(Vector3::Distance(slept.firstVelocity, awake.firstVelocity), 0.02f);
    // A tumbling ragdoll makes centimetres of the millimetres its limbs started apart.
    EXPECT_LT(Vector3::Distance(slept.later, awake.later), 0.1f);
}

// A box dropped on the puppet's head: the step it first touches, whether the puppet was awake for that
// step, and where the box is a second later.
struct DropResult {
    int touched = -1;
    bool awakeWhenTouched = false;
    Vector3 box;
};

DropResult Drop(bool canSleep) {
    TestWorld w(0.02f);
    Staged s = Stage(w);
    s.puppet->canSleep = canSleep;
    w.StepSeconds(1.5);
    SceneObject* box = w.Create("Box");
    // The box is 0.2 high, so its underside starts at 2.3, clear above the head. The small x
    // offset puts it slightly off centre.
    box->transform().SetPosition({0.05f, 2.4f, 0});
    box->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    box->AddComponent<RigidBody>()->mass = 2;
    auto* heard = box->AddComponent<HitProbe>();
    DropResult r;
    // The loop goes on after the first touch, so in both runs the box position is read after the
    // same 100 steps.
    for (int i = 0; i < 100; ++i) {
        w.Step();
        if (heard->hits > 0 && r.touched < 0) {
            r.touched = i;
            // Sampled in the very step of the first contact; a body that woke one step later would
            // be recorded as asleep.
            r.awakeWhenTouched = !s.puppet->muscles[8].body->IsSleeping();
        }
    }
    r.box = box->transform().position();
    return r;
}

TEST(Puppet, ASleepingPuppetTouchedWakesInThatStepAndMeetsTheTouchAsAnAwakeOne) {
    DropResult awake = Drop(false), slept = Drop(true);
    // Without this, two runs in which the box missed would both hold -1 and compare as equal.
    ASSERT_GE(awake.touched, 0);
    EXPECT_EQ(slept.touched, awake.touched);
    EXPECT_TRUE(slept.awakeWhenTouched) << "the touch wakes the bodies in the step it happens";
    EXPECT_LT(Vector3::Distance(slept.box, awake.box), 0.05f) << "and the box lands where it did";
}

TEST(FallBehaviour, ActivateDropsThePuppetForGood) {
    TestWorld w;
    Staged s = Stage(w);
    w.Step(5);
    s.humanoid->GetComponentInChildren<FallBehaviour>()->Activate();
    // No step runs after Activate, so both effects must be immediate. Clearing canGetUp is what
    // makes the drop permanent, since an unpinned puppet that may get up stands again once at
    // rest.
    EXPECT_EQ(s.pinning->state(), PuppetState::Unpinned);
    EXPECT_FALSE(s.pinning->canGetUp);
}
