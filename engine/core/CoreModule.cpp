#include "engine/core/CoreModule.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void CoreModule::RegisterTypes(TypeRegistry& r) {
    // Scene objects and transforms are written by the loader itself, never as components of data.
    r.Add<SceneObject>("Engine::SceneObject").Abstract().Method("SetActive", &SceneObject::SetActive);
    r.Add<Component>("Engine::Component").Abstract();
    r.Add<Transform, Component>("Engine::Transform").Abstract();
    r.Add<Behaviour, Component>("Engine::Behaviour").Abstract().Method("SetEnabled", &Behaviour::SetEnabled);
    r.Add<Asset>("Engine::Asset").Abstract();
}

}  // namespace Engine
