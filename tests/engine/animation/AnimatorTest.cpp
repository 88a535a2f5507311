/*
 * Drives an Animator through a small character controller, stepping a test world and reading back
 * the state name, the position of the body and the log. Assets builds the clips and the
 * controller, MakeRig puts them on an object, and parameters set between steps take effect in the
 * next step. The event tests attach a Receiver whose methods are registered by name, and compare
 * the calls it wrote down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEventMethods.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Writes down each call as text, so a test can compare order, arguments and count in one go.
struct Receiver : Behaviour {
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit@" + std::to_string(hitTime())); }
    void Value(float v) { calls.push_back("Value " + std::to_string(v)); }
    virtual float hitTime() const { return 0; }
};
// A method registered for a base type serves a subclass.
struct LoudReceiver : Receiver {};

// The registry is shared by the whole process, and each event test calls this before it builds its
// world. Only Receiver lists the methods; LoudReceiver names it as its base and adds none.
void RegisterReceiver() {
    TypeRegistry& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    r.Add<Receiver, Behaviour>("AnimatorTest::Receiver").Method("Hit", &Receiver::Hit).Method("Value", &Receiver::Value);
    r.Add<LoudReceiver, Receiver>("AnimatorTest::LoudReceiver");
}

// Clips and controllers outlive the scene that uses them, as assets do.
struct Assets {
    // Held by pointer, so the addresses that Clip hands out to states stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<AnimationClip>> clips;
    AnimatorController controller;

    // A clip moving "body" along x from `from` to `to` over `length` seconds.
    AnimationClip* Clip(const char* name, float length, float from, float to) {
        // Prepare comes after the curve is added. A caller that adds events to the returned clip
        // prepares it again.
        auto c = std::make_unique<AnimationClip>();
        c->SetName(name);
        c->curves.push_back({"body", AnimatedProperty::PositionX, AnimationCurve::Linear(0, from, length, to)});
        c->Prepare();
        clips.push_back(std::move(c));
        return clips.back().get();
    }
};

// The threshold matters to Greater and Less; the If conditions here leave it at 0.
AnimatorCondition Cond(const char* p, AnimatorConditionMode m, float threshold = 0) { return {p, m, threshold}; }

// Idle <-> Walk on the float Forward; Idle -> Attack on the bool Attack, back once the attack has played;
// any state -> Dance on the trigger Dancing.
void MakeCharacter(Assets& a) {
    // Each state puts the body at an x of its own (Idle 0, Walk 1, Attack 2 to 3, Dance 5), so the
    // position tells which pose is showing.
    auto& c = a.controller;
    c.SetName("Character");
    c.parameters = {{"Forward", AnimatorParameterType::Float},
                    {"Attack", AnimatorParameterType::Bool},
                    {"Dancing", AnimatorParameterType::Trigger}};
    c.states = {{"Idle", a.Clip("Idle", 1, 0, 0), true, 1},
                {"Walk", a.Clip("Walk", 1, 1, 1), true, 1},
                {"Attack", a.Clip("Attack", 0.5f, 2, 3), false, 1},
                {"Dance", a.Clip("Dance", 1, 5, 5), true, 1}};
    // Tests reach into this list by position: the first entry must stay Idle to Walk and the last
    // the one to Dance. The Attack entry has no condition and leaves on its exit time of 1, one
    // full play of the clip.
    c.transitions = {
        {"Idle", false, "Walk", {Cond("Forward", AnimatorConditionMode::Greater, 0.1f)}},
        {"Walk", false, "Idle", {Cond("Forward", AnimatorConditionMode::Less, 0.1f)}},
        {"Idle", false, "Attack", {Cond("Attack", AnimatorConditionMode::If)}},
        {"Attack", false, "Idle", {}, true, 1.0f},
        {"", true, "Dance", {Cond("Dancing", AnimatorConditionMode::If)}},
    };
    // Tests that change a transition afterwards call Prepare again before they build the rig.
    c.Prepare();
}

struct Rig {
    SceneObject* root;
    Transform* body;
    Animator* animator;
};

// The child must be called "body" and sit directly below the animator's object, since that is the
// path the clips drive.
Rig MakeRig(TestWorld& w, AnimatorController& c) {
    SceneObject* root = w.Create("Character");
    SceneObject* body = w.Create("body", &root->transform());
    auto* a = root->AddComponent<Animator>();
    a->SetController(&c);
    return {root, &body->transform(), a};
}

}  // namespace

TEST(Animator, TakesTransitionsOnParametersAndTriggersFromAnyState) {
    TestWorld w;
    Assets assets;
    MakeCharacter(assets);
    Rig r = MakeRig(w, assets.controller);
    w.Step();
    EXPECT_EQ(r.animator->currentStateName(), "Idle");

    r.animator->SetFloat("Forward", 0.65f);
    w.Step();
    EXPECT_EQ(r.animator->currentStateName(), "Walk");
    EXPECT_FLOAT_EQ(r.body->localPosition().x, 1.0f) << "the new state's pose shows in the frame it is entered";
    r.animator->SetFloat("Forward", 0);
    w.Step();
    EXPECT_EQ(r.animator->currentStateName(), "Idle");

    // A non-looping state left on its exit time, with its pose held at the end until then.
    r.animator->SetBool("Attack", true);
    w.Step();
    EXPECT_EQ(r.animator->currentStateName(), "Attack");
    // Cleared while the attack plays; left on, it would send Idle straight back into Attack.
    r.animator->SetBool("Attack", false);
    // The clip lasts 0.5 s: about 0.4 s in it is still playing, and 0.15 s more takes it past the
    // end.
    w.StepSeconds(0.4);
    EXPECT_EQ(r.animator->currentStateName(), "Attack");
    w.StepSeconds(0.15);
    EXPECT_EQ(r.animator->currentStateName(), "Idle");

    r.animator->SetTrigger("Dancing");
    w.Step();
    EXPECT_EQ(r.animator->currentStateName(), "Dance");
    EXPECT_FLOAT_EQ(r.body->localPosition().x, 5.0f);
    // The trigger was used up: with Forward raised, the dance is not left for another dance or anything.
    w.Step(30);
    EXPECT_EQ(r.animator->currentStateName(), "Dance");
    EXPECT_GT(r.animator->normalizedTime(), 0.4f) << "the any-state transition does not restart the dance";
}

TEST(Animator, AnUnsetTriggerWaitsForItsTransitionAndResetTriggerClearsIt) {
    TestWorld w;
    Assets assets;
    // Replaces the any-state entry, so Idle has no way to use the trigger.
    MakeCharacter(assets);
    // Dancing only from Walk in this controller.
    assets.controller.transitions.back() = {"Walk", false, "Dance", {Cond("Dancing", AnimatorConditionMode::If)}};
    assets.controller.Prepare();
    Rig r = MakeRig(w, assets.controller);
    r.animator->SetTrigger("Dancing");
    w.Step(5);
    EXPECT_EQ(r.animator->currentStateName(), "Idle");
    r.animator->SetFloat("Forward", 1);
    w.Step();
    EXPECT_EQ(r.animator->currentStateName(), "Walk");
    // Walk and Dance are entered in separate steps, one transition in each.
    w.Step();
    EXPECT_EQ(r.animator->currentStateName(), "Dance") << "the trigger set earlier still holds";

    // Forward is still 1, so Walk does not fall back to Idle, and only the trigger could leave it.
    r.animator->Play("Walk");
    r.animator->SetTrigger("Dancing");
    r.animator->ResetTrigger("Dancing");
    w.Step(3);
    EXPECT_EQ(r.animator->currentStateName(), "Walk");
}

TEST(Animator, CrossFadesBetweenThePosesOfTwoStates) {
    TestWorld w(0.05f);
    Assets assets;
    MakeCharacter(assets);
    // Idle to Walk now takes 0.5 s, which is ten steps of 0.05 s.
    assets.controller.transitions[0].duration = 0.5f;
    assets.controller.Prepare();
    Rig r = MakeRig(w, assets.controller);
    w.Step();
    r.animator->SetFloat("Forward", 1);
    w.Step();
    EXPECT_TRUE(r.animator->IsInTransition());
    EXPECT_EQ(r.animator->nextStateName(), "Walk");
    // Five steps after the one that began the fade, 0.25 of 0.5 s has passed: x is halfway between
    // Idle's 0 and Walk's 1.
    w.Step(5);
    EXPECT_NEAR(r.body->localPosition().x, 0.5f, 1e-4f) << "halfway through the fade";
    w.Step(5);
    EXPECT_FALSE(r.animator->IsInTransition());
    EXPECT_EQ(r.animator->currentStateName(), "Walk");
    EXPECT_FLOAT_EQ(r.body->localPosition().x, 1.0f);
}

TEST(Animator, UnknownParametersAreReportedOnceAndIgnored) {
    TestWorld w;
    Assets assets;
    MakeCharacter(assets);
    Rig r = MakeRig(w, assets.controller);
    r.animator->SetFloat("Forwad", 1);
    r.animator->SetFloat("Forwad", 2);
    // Forward is a float, so the bool is turned down and the value stays 0, which keeps the
    // animator in Idle.
    r.animator->SetBool("Forward", true);
    EXPECT_EQ(w.CountLines("[warning] animator on 'Character': no parameter 'Forwad' in controller 'Character'"), 1);
    EXPECT_TRUE(w.HasLine("not a bool parameter 'Forward'"));
    EXPECT_FLOAT_EQ(r.animator->GetFloat("Forward"), 0.0f);
    w.Step();
    EXPECT_EQ(r.animator->currentStateName(), "Idle");
}

TEST(Animator, BadTransitionsAreReportedWhenTheControllerIsPrepared) {
    TestWorld w;
    AnimatorController c;
    c.SetName("Broken");
    c.parameters = {{"Speed", AnimatorParameterType::Float}};
    c.states = {{"A", nullptr, true, 1}};
    // One fault each: a target state that does not exist, an If on a float, and neither condition
    // nor exit time. All three are left out of the resolved list.
    c.transitions = {{"A", false, "B", {Cond("Speed", AnimatorConditionMode::Greater)}},
                     {"A", false, "A", {Cond("Speed", AnimatorConditionMode::If)}},
                     {"A", false, "A", {}}};
    c.Prepare();
    EXPECT_TRUE(w.HasLine("[error] animator controller 'Broken', transitions[0]: no state 'B' for to"));
    EXPECT_TRUE(w.HasLine("transitions[1]: conditions[0]: parameter 'Speed' is a float"));
    EXPECT_TRUE(w.HasLine("transitions[2]: needs a condition or an exit time"));
    EXPECT_TRUE(c.resolvedTransitions().empty());
}

// Events of a looping 1 s clip at 0, 0.5 and 1 (its end) over 2.25 s of play: the one at 0 starts each of
// three passes, the others fire in the two full passes. The frame time does not change the count.
TEST(Animator, EventsFireOncePerPassAtTheirTimesWhateverTheFrameTime) {
    RegisterReceiver();
    // With 0.3 s frames, the step from 0.9 to 1.2 passes both the end of one pass and the start of
    // the next, and has to fire both events, the end first.
    for (float dt : {1.0f / 60.0f, 1.0f / 7.0f, 0.3f}) {
        TestWorld w(dt);
        Assets assets;
        AnimationClip* clip = assets.Clip("Walk", 1, 0, 1);
        // Listed out of time order, while the calls are expected in time order. The third value is
        // the argument handed to the method.
        clip->events = {{1.0f, "Value", 1.0f}, {0.0f, "Hit"}, {0.5f, "Value", 0.5f}};
        clip->Prepare();
        assets.controller.states = {{"Walk", clip, true, 1}};
        Rig r = MakeRig(w, assets.controller);
        // The subclass is attached to show that methods registered for Receiver are found on it.
        auto* rec = r.root->AddComponent<LoudReceiver>();
        w.StepSeconds(2.25);
        // The third pass stops near 0.25 s, before its event at 0.5, so it adds only the Hit.
        std::vector<std::string> expected = {"Hit@0.000000",   "Value 0.500000", "Value 1.000000", "Hit@0.000000",
                                             "Value 0.500000", "Value 1.000000", "Hit@0.000000"};
        EXPECT_EQ(rec->calls, expected) << "dt " << dt;
    }
}

TEST(Animator, EventsOfAClipThatDoesNotLoopFireOnceAndUnheardOnesAreReported) {
    RegisterReceiver();
    TestWorld w;
    Assets assets;
    AnimationClip* clip = assets.Clip("Attack", 0.5f, 0, 1);
    clip->events = {{0.2f, "Hit"}, {0.5f, "Nobody"}};
    clip->Prepare();
    assets.controller.states = {{"Attack", clip, false, 1}};
    Rig r = MakeRig(w, assets.controller);
    auto* rec = r.root->AddComponent<Receiver>();
    // Six times the length of the clip, so an event that repeated would show in the count.
    w.StepSeconds(3);
    EXPECT_EQ(rec->calls.size(), 1u);
    EXPECT_EQ(w.CountLines("no behaviour of its object has the animation event method 'Nobody'"), 1);

    // A disabled receiver hears nothing; playing the state again fires its events again.
    rec->SetEnabled(false);
    r.animator->Play("Attack");
    // One second outlasts the 0.5 s clip, so the Hit at 0.2 s is passed in this play.
    w.StepSeconds(1);
    EXPECT_EQ(rec->calls.size(), 1u);
    rec->SetEnabled(true);
    r.animator->Play("Attack");
    w.StepSeconds(1);
    EXPECT_EQ(rec->calls.size(), 2u);
}

TEST(Animator, ADisabledAnimatorHoldsItsPose) {
    TestWorld w;
    Assets assets;
    assets.controller.states = {{"Walk", assets.Clip("Walk", 1, 0, 1), true, 1}};
    Rig r = MakeRig(w, assets.controller);
    w.StepSeconds(0.25);
    // The clip moves x from 0 to 1 in 1 s, so x is the time played. Both spells together reach
    // about 0.5, short of the loop's jump back to 0, so the last comparison holds.
    float x = r.body->localPosition().x;
    EXPECT_GT(x, 0.2f);
    r.animator->SetEnabled(false);
    w.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(r.body->localPosition().x, x);
    r.animator->SetEnabled(true);
    w.StepSeconds(0.25);
    EXPECT_GT(r.body->localPosition().x, x);
}
