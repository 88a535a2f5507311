/*
 * Loads the test character and its controller from the data files through DataLoader. A load that
 * fails is reported as a non-fatal test failure with the collected errors. The calling test
 * therefore runs on, with nullptr from Build or an empty controller from Controller.
 */
#include "tests/support/Humanoid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/DataLoader.h"
#include "engine/assets/LoadError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ragdoll/RagdollModule.h"
#include "engine/render/RenderModule.h"

namespace Engine {

namespace {

std::string Lines(const std::vector<LoadError>& errors) {
    std::string text;
    for (const LoadError& e : errors) text += e.ToString() + "\n";
    return text;
}

}  // namespace

SceneObject* Humanoid::Build(Transform* parent) {
    TypeRegistry& r = TypeRegistry::Instance();
    // Registered before the template is instantiated, because the template names these types.
    AnimationModule::RegisterTypes(r);
    RagdollModule::RegisterTypes(r);
    RenderModule::RegisterTypes(r);
    std::vector<LoadError> errors;
    SceneObject* o = DataLoader::InstantiateTemplate(TemplateRef{"templates/Humanoid.json"}, parent, errors);
    if (!o) {
        ADD_FAILURE() << "templates/Humanoid.json does not load:\n" << Lines(errors);
        return nullptr;
    }
    o->name = "Humanoid";
    return o;
}

AnimatorController& Humanoid::Controller() {
    std::vector<LoadError> errors;
    auto* c = dynamic_cast<AnimatorController*>(DataLoader::LoadAsset("data/Humanoid/Humanoid.asset.json", &errors));
    // Also null when the asset loads but is not an AnimatorController.
    if (!c) {
        ADD_FAILURE() << "data/Humanoid/Humanoid.asset.json does not load:\n" << Lines(errors);
        // The returned reference must outlive the call, so every failing call shares this one
        // static object.
        static AnimatorController none;
        return none;
    }
    return *c;
}

}  // namespace Engine
