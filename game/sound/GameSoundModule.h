#pragma once

namespace Engine {
class TypeRegistry;
}

// The game's sounds: the synthesised clips data names ("Thud", "Hiss", "Click" beside the engine's), and the
// components that play them on contacts, on fast motion and that store the player's mute choice. The clips
// are registered with the types, so validating data knows their names too.
class GameSoundModule {
public:
    static void RegisterTypes(Engine::TypeRegistry& registry);
};
