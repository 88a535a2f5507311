#pragma once

namespace Engine {
class TypeRegistry;
}

namespace TarvoGames::UI {

// The UI animation manager's types for data: AnimationManager, the animation kinds and controllers data may
// place in its fields, and MinMax. Registers the animation and particle types they build on first.
class UiAnimationModule {
public:
    static void RegisterTypes(Engine::TypeRegistry& registry);
};

}  // namespace TarvoGames::UI
