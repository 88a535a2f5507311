#pragma once

namespace Engine {
class TypeRegistry;
}

// The runner mode's registered types. After the whip mechanics (Whippable is the wall's base).
class WrModule {
public:
    static void RegisterTypes(Engine::TypeRegistry& registry);
    // Registers the mode's bot, which plays scenes that hold a WrPlayer.
    static void Install();
};
