#pragma once

namespace Engine {
class TypeRegistry;
}

namespace TarvoGames::Performance {

// The performance overlay's registration: its component types, and a start-up hook that places the overlay
// template (resources/Performance/PerformanceOverlay) over the game once the first scene has loaded; the
// overlay keeps itself alive across scene loads.
class PerformanceOverlayModule {
public:
    // The overlay's components and enumerations. Registers the engine types it builds on first.
    static void RegisterTypes(Engine::TypeRegistry& registry);
    // Adds the start-up hook; later calls do nothing.
    static void Install();

    // The overlay template among the resources.
    static constexpr const char* OverlayTemplate = "Performance/PerformanceOverlay";
};

}  // namespace TarvoGames::Performance
