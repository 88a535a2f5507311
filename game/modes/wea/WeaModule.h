#pragma once

namespace Engine {
class TypeRegistry;
}

// The enemy-attack mode's registered types. After the whip mechanics (Whippable is the enemy's base).
class WeaModule {
public:
    static void RegisterTypes(Engine::TypeRegistry& registry);
    // Registers the mode's bot, which plays scenes that hold a WeaLevel.
    static void Install();
};
