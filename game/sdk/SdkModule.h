#pragma once

namespace Engine {
class TypeRegistry;
}

namespace TarvoGames {

// The SDK's start-up registration: its start-up hook, its scheduler and the back-ends this build ships, in
// their fixed order (the development mediator, the local attribution, the local analytics). Call once at
// start-up, before the first scene loads; later calls do nothing.
class SdkModule {
public:
    static void Install();
    // Adds the shipped back-end types to the registry in their fixed order (Install does this once).
    static void RegisterBackends();
    // Madrigo (its editor field and the calls data may make) and the enumerations data may name. Registers the
    // engine core's types it builds on first.
    static void RegisterTypes(Engine::TypeRegistry& registry);
};

}  // namespace TarvoGames
