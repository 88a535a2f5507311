#pragma once

namespace Engine {
class TypeRegistry;
}

// The puzzle mode's registered types. After the whip mechanics (Whippable is the bomb's base).
class WpModule {
public:
    static void RegisterTypes(Engine::TypeRegistry& registry);
    // Registers the mode's bot, which plays scenes that hold a WpLevel.
    static void Install();
};
