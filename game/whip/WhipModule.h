#pragma once

namespace Engine {
class TypeRegistry;
}

// The whip mechanics' registered types: the controller, the chain's colliders and bones, whippables, the
// pool, the small behaviours. After the engine's modules (their bases and enumerations) and the data layer.
class WhipModule {
public:
    static void RegisterTypes(Engine::TypeRegistry& registry);
};
