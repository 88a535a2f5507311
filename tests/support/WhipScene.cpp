/*
 * Prepares the process-wide asset root, type registry and frame phases for tests that build whip
 * scenes. It points the asset root at the repository, registers the component types, then installs
 * the modules that work in the frame. Nothing here undoes any of it.
 */
#include "tests/support/WhipScene.h"

#include <string>

#include "engine/animation/AnimationModule.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/TypeRegistry.h"
#include "engine/effects/EffectsModule.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/ragdoll/RagdollModule.h"
#include "engine/render/RenderModule.h"
#include "engine/springbone/SpringBoneModule.h"
#include "engine/tween/TweenModule.h"
#include "game/data/DataBankModule.h"
#include "game/whip/WhipModule.h"

namespace Engine::Testing {

void RegisterWhipScene() {
    // Shaders, templates and the sandbox's files come from the repository's assets, wherever the tests run.
    Engine::AssetRoot::Set(std::string(WHIP_SOURCE_DIR) + "/assets");
    // The same registry that TestWorld fills; the core, assets and physics types are registered
    // there, not here.
    Engine::TypeRegistry& r = Engine::TypeRegistry::Instance();
    Engine::AnimationModule::RegisterTypes(r);
    Engine::ParticlesModule::RegisterTypes(r);
    Engine::EffectsModule::RegisterTypes(r);
    Engine::RagdollModule::RegisterTypes(r);
    Engine::TweenModule::RegisterTypes(r);
    Engine::SpringBoneModule::RegisterTypes(r);
    Engine::RenderModule::RegisterTypes(r);
    // The data bank and the whip only register types here; unlike the modules below, neither is
    // installed.
    TarvoGames::Internal::DataBank::DataBankModule::RegisterTypes(r);
    WhipModule::RegisterTypes(r);
    Engine::TweenModule::Install();
    Engine::SpringBoneModule::Install();
    Engine::ParticlesModule::Install();
    Engine::EffectsModule::Install();
    Engine::RenderModule::Install();
    Engine::RagdollModule::Install();
}

}  // namespace Engine::Testing
