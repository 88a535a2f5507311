#pragma once

namespace Engine {
class TypeRegistry;
}

namespace TarvoGames {

// The ads gate's types; Install places the gate of the shipped data ("Ads/AdsManager" among the resources)
// once the first scene has loaded.
class AdsModule {
public:
    static constexpr const char* GateTemplate = "Ads/AdsManager";
    static void RegisterTypes(Engine::TypeRegistry& registry);
    static void Install();
    // The gate of the shipped data, unless one exists already.
    static void PlaceGate();
};

}  // namespace TarvoGames
