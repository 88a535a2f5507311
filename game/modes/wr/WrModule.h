#pragma once

namespace Engine {
class TypeRegistry;
}

// The runner mode's registered types. After the whip mechanics (Whippable is the wall's base).
class WrModule {
public:
    static void RegisterTypes(Engine::TypeRegistry& registry);
    // Registers the mode's bot, which plays scenes that hold a WrPlayer, and the pools of cut-off
    // collectibles made at each level's load. Once.
    static void Install();
};
