/*
 * Prepares types, drawing and a main camera for the creative tests; call UseCreativeTools once the
 * world exists and before adding any creative component.
 */
#pragma once
#include "engine/core/AssetRoot.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "game/console/creative/ConsoleCreativeModule.h"

namespace TarvoGames::TarvoCreative {

// The creative types and drawing (headless: visibility only), with the shaders of this checkout.
inline void UseCreativeTools() {
    Engine::AssetRoot::Set(std::string(WHIP_SOURCE_DIR) + "/assets");
    ConsoleCreativeModule::RegisterTypes(Engine::TypeRegistry::Instance());
    Engine::RenderModule::Install();
}

inline Engine::Camera* MakeMainCamera(Engine::Vector3 position, Engine::Vector3 euler = {}) {
    Engine::SceneObject* o = Engine::SceneObject::Create("Main Camera");
    // Tag and pose are set before the camera component is added, so it finds both in place from
    // its first moment.
    o->tag = "MainCamera";
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<Engine::Camera>();
}

}  // namespace TarvoGames::TarvoCreative
