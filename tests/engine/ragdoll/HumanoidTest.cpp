// The levels' character as its data makes it (templates/Humanoid.json and data/Humanoid/).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetsModule.h"
#include "engine/assets/DataLoader.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ragdoll/FallBehaviour.h"
#include "engine/ragdoll/PinningBehaviour.h"
#include "engine/ragdoll/RagdollModule.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "tests/support/Humanoid.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Points asset loading at the source tree and registers the component types, both of which have to
// happen before a humanoid is built from its data. The registry is a single shared instance and
// more than one test calls this, so registering the same types again must be harmless.
void Register() {
    AssetRoot::Set(std::string(WHIP_SOURCE_DIR) + "/assets");
    TypeRegistry& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    AssetsModule::RegisterTypes(r);
    AnimationModule::RegisterTypes(r);
    RagdollModule::RegisterTypes(r);
    RenderModule::RegisterTypes(r);
}

}  // namespace

// What the levels' code relies on in the character's one source, templates/Humanoid.json and data/Humanoid/.
TEST(Humanoid, TheTemplateHasEachLimbWithItsBoxABodyPerLimbAndItsBehaviours) {
    Register();
    TestWorld w;
    SceneObject* h = Humanoid::Build();
    ASSERT_NE(h, nullptr);
    auto* animator = h->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // Compares addresses: the animator must refer to the shared controller itself, not to an equal
    // copy.
    EXPECT_EQ(animator->controller, &Humanoid::Controller());
    // Looks at direct children only and returns null if none has the name. A mesh or body nested
    // one level too deep therefore counts as absent.
    auto child = [](SceneObject& parent, const std::string& name) -> SceneObject* {
        for (Transform* t : parent.transform().children())
            if (t->sceneObject().name == name) return &t->sceneObject();
        return nullptr;
    };
    SceneObject* puppet = child(*h, "Puppet");
    SceneObject* behaviours = child(*h, "Behaviours");
    ASSERT_NE(puppet, nullptr);
    ASSERT_NE(behaviours, nullptr);
    for (std::string_view limbName : Humanoid::kLimbs) {
        const std::string limb(limbName);
        SceneObject* bone = nullptr;
        h->transform().Walk([&](Transform& t) {
            // Each limb name occurs twice, once in the bone chain and once as a body directly
            // under the puppet. Matches whose parent is the puppet are passed over, and the first
            // remaining one is kept.
            if (!bone && t.sceneObject().name == limb && t.parent() != &puppet->transform()) bone = &t.sceneObject();
        });
        ASSERT_NE(bone, nullptr) << limb;
        // The box is named after its bone, so "hips" must have a direct child "hipsMesh" that
        // carries a renderer.
        SceneObject* mesh = child(*bone, limb + "Mesh");
        EXPECT_TRUE(mesh && mesh->GetComponent<MeshRenderer>()) << limb << ": its coloured box";
        EXPECT_NE(child(*puppet, limb), nullptr) << limb << ": its body under the puppet";
    }
    EXPECT_NE(behaviours->GetComponent<PinningBehaviour>(), nullptr);
    EXPECT_NE(behaviours->GetComponent<FallBehaviour>(), nullptr);
}

TEST(Humanoid, TheControllerHasTheParametersStatesAndStrikeEventsTheGamePlays) {
    Register();
    TestWorld w;
    const AnimatorController& c = Humanoid::Controller();
    using P = AnimatorParameterType;
    // Compared index by index, so the order of the parameters counts as well as their names and
    // types.
    const std::vector<std::pair<std::string, P>> parameters = {
        {"Forward", P::Float}, {"Attack", P::Bool}, {"Dancing", P::Trigger}, {"Win", P::Trigger}, {"Lose", P::Trigger}};
    // Stops the test on a size mismatch, since the loop would otherwise read past the end of the
    // shorter list.
    ASSERT_EQ(c.parameters.size(), parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
        EXPECT_EQ(c.parameters[i].name, parameters[i].first);
        EXPECT_EQ(c.parameters[i].type, parameters[i].second) << parameters[i].first;
    }
    struct State {
        const char* name;
        bool loop;
    };
    // The order matters here too: the event checks below pick the attack clip by its position,
    // index 2.
    const State states[] = {{"Idle", true}, {"Walk", true}, {"Attack", false}, {"Cheer", true}, {"Lose", false}};
    ASSERT_EQ(c.states.size(), std::size(states));
    for (size_t i = 0; i < std::size(states); ++i) {
        EXPECT_EQ(c.states[i].name, states[i].name);
        EXPECT_EQ(c.states[i].loop, states[i].loop) << states[i].name;
        // Fatal, unlike the checks around it, because the next line dereferences the clip.
        ASSERT_NE(c.states[i].clip, nullptr) << states[i].name;
        EXPECT_GT(c.states[i].clip->length(), 0.0f) << states[i].name;
    }
    EXPECT_EQ(c.defaultState, "Idle");
    // A transition that fails to resolve would lower this count, so the total has to be updated
    // whenever the controller gains or loses one.
    EXPECT_EQ(c.resolvedTransitions().size(), 8u) << "every transition resolves";
    const AnimationClip& attack = *c.states[2].clip;
    // Two events bracket the strike. The whip is enabled at 0.2 and disabled at 0.6, which leaves
    // a window of 0.4 in clip time; moving either event changes when a strike can land.
    ASSERT_EQ(attack.events.size(), 2u);
    EXPECT_EQ(attack.events[0].functionName, "SetCanWhipTrue");
    EXPECT_FLOAT_EQ(attack.events[0].time, 0.2f);
    EXPECT_EQ(attack.events[1].functionName, "SetCanWhipFalse");
    EXPECT_FLOAT_EQ(attack.events[1].time, 0.6f);
}

TEST(RagdollModule, RegistersEveryTypeItsFieldsName) {
    TypeRegistry& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    AnimationModule::RegisterTypes(r);
    RagdollModule::RegisterTypes(r);
    // An empty list is the passing result. Comparing with an empty vector, instead of calling
    // empty(), makes a failure print the entries that were returned.
    EXPECT_EQ(r.CheckComplete(), std::vector<std::string>{});
    EXPECT_NE(r.FindByName("PinningBehaviour"), nullptr);
    EXPECT_NE(r.FindByName("FallBehaviour"), nullptr);
}
