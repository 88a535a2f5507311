#pragma once

namespace Engine {

class TypeRegistry;

// The engine core's registered types: SceneObject, Component, Transform, Behaviour, Asset.
class CoreModule {
public:
    static void RegisterTypes(TypeRegistry& registry);
};

}  // namespace Engine
