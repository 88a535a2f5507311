// The humanoid as code builds it and as the levels load it (templates/Humanoid.json and data/Humanoid/).
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetsModule.h"
#include "engine/assets/DataLoader.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ragdoll/Humanoid.h"
#include "engine/ragdoll/RagdollModule.h"
#include "engine/render/RenderModule.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using Json = nlohmann::json;

namespace {

void Register() {
    AssetRoot::Set(std::string(WHIP_SOURCE_DIR) + "/assets");
    TypeRegistry& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    AssetsModule::RegisterTypes(r);
    AnimationModule::RegisterTypes(r);
    RagdollModule::RegisterTypes(r);
    RenderModule::RegisterTypes(r);
}

// The data form of a humanoid with what legitimately differs taken out: the root's name and the controller
// (a file asset in the template, an asset made in code in the builder).
Json Shape(const SceneObject& root) {
    Json j = Json::parse(DataLoader::Write(root));
    j["objects"][0].erase("name");
    j["objects"][0]["components"][0]["fields"].erase("controller");
    return j;
}

// Where two data forms differ (numbers within float rounding of each other agree), or "" when they agree.
std::string Difference(const Json& a, const Json& b, const std::string& at) {
    if (a.is_number() && b.is_number())
        return std::abs(a.get<double>() - b.get<double>()) < 1e-5 ? "" : at + ": " + a.dump() + " vs " + b.dump();
    if (a.type() != b.type() || a.size() != b.size()) return at + ": " + a.dump() + " vs " + b.dump();
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return at + "." + it.key() + ": missing";
            if (std::string d = Difference(it.value(), b[it.key()], at + "." + it.key()); !d.empty()) return d;
        }
        return "";
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::string d = Difference(a[i], b[i], at + "[" + std::to_string(i) + "]"); !d.empty()) return d;
        return "";
    }
    return a == b ? "" : at + ": " + a.dump() + " vs " + b.dump();
}

}  // namespace

TEST(Humanoid, TheTemplateIsTheCharacterTheCodeBuilds) {
    Register();
    TestWorld w;
    SceneObject* loaded = Instantiate(TemplateRef{"templates/Humanoid.json"});
    ASSERT_NE(loaded, nullptr) << (w.lines().empty() ? "" : w.lines().back());
    SceneObject* built = Humanoid::Build();
    EXPECT_EQ(Difference(Shape(*loaded), Shape(*built), "humanoid"), "");
}

TEST(Humanoid, TheDataClipsAndControllerAreTheOnesTheCodeMakes) {
    Register();
    TestWorld w;
    auto* data = dynamic_cast<AnimatorController*>(DataLoader::LoadAsset("data/Humanoid/Humanoid.asset.json"));
    ASSERT_NE(data, nullptr) << (w.lines().empty() ? "" : w.lines().back());
    const AnimatorController& code = Humanoid::Controller();
    ASSERT_EQ(data->parameters.size(), code.parameters.size());
    for (size_t i = 0; i < code.parameters.size(); ++i) {
        EXPECT_EQ(data->parameters[i].name, code.parameters[i].name);
        EXPECT_EQ(data->parameters[i].type, code.parameters[i].type);
    }
    EXPECT_EQ(data->defaultState, code.defaultState);
    EXPECT_EQ(data->resolvedTransitions().size(), code.transitions.size()) << "every transition resolves";
    ASSERT_EQ(data->states.size(), code.states.size());

    // Each clip puts the same pose on a humanoid at the same times, and carries the same events.
    SceneObject* a = Humanoid::Build();
    SceneObject* b = Humanoid::Build();
    for (size_t s = 0; s < code.states.size(); ++s) {
        const AnimatorState& cs = code.states[s];
        const AnimatorState& ds = data->states[s];
        EXPECT_EQ(ds.name, cs.name);
        EXPECT_EQ(ds.loop, cs.loop) << cs.name;
        ASSERT_NE(ds.clip, nullptr) << cs.name;
        EXPECT_FLOAT_EQ(ds.clip->length(), cs.clip->length()) << cs.name;
        ASSERT_EQ(ds.clip->events.size(), cs.clip->events.size()) << cs.name;
        for (size_t e = 0; e < cs.clip->events.size(); ++e) {
            EXPECT_EQ(ds.clip->events[e].functionName, cs.clip->events[e].functionName);
            EXPECT_FLOAT_EQ(ds.clip->events[e].time, cs.clip->events[e].time);
        }
        for (float t = 0; t <= cs.clip->length(); t += 0.1f) {
            Sample(*cs.clip, *a, t);
            Sample(*ds.clip, *b, t);
            std::vector<Transform*> ta, tb;
            a->transform().Walk([&](Transform& x) { ta.push_back(&x); });
            b->transform().Walk([&](Transform& x) { tb.push_back(&x); });
            ASSERT_EQ(ta.size(), tb.size());
            for (size_t i = 0; i < ta.size(); ++i) {
                EXPECT_LT(Vector3::Distance(ta[i]->localPosition(), tb[i]->localPosition()), 1e-4f)
                    << cs.name << " at " << t << ": " << ta[i]->sceneObject().name;
                EXPECT_LT(Quaternion::Angle(ta[i]->localRotation(), tb[i]->localRotation()), 0.05f)
                    << cs.name << " at " << t << ": " << ta[i]->sceneObject().name;
            }
        }
    }
}

TEST(RagdollModule, RegistersEveryTypeItsFieldsName) {
    TypeRegistry& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    AnimationModule::RegisterTypes(r);
    RagdollModule::RegisterTypes(r);
    EXPECT_EQ(r.CheckComplete(), std::vector<std::string>{});
    EXPECT_NE(r.FindByName("PinningBehaviour"), nullptr);
    EXPECT_NE(r.FindByName("FallBehaviour"), nullptr);
}
