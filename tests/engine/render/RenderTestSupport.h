#pragma once
#include "engine/core/AssetRoot.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {

// The shaders under assets/ of this checkout, whatever folder the test runs in.
inline void UseRepositoryAssets() { AssetRoot::Set(std::string(WHIP_SOURCE_DIR) + "/assets"); }

inline Camera* MakeCamera(const char* name, Vector3 position, Vector3 euler, const char* tag = "") {
    SceneObject* o = SceneObject::Create(name);
    o->tag = tag;
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<Camera>();
}

inline MeshRenderer* MakeShape(const char* name, PrimitiveType type, Vector3 position) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().SetPosition(position);
    return o->AddComponent<MeshRenderer>(type);
}

}  // namespace Engine
