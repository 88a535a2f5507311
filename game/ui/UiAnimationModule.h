#pragma once

namespace Engine {
class TypeRegistry;
class Scene;
}

namespace TarvoGames::UI {

// The UI animation manager's types for data: AnimationManager, the animation kinds and controllers data may
// place in its fields, and MinMax. Registers the animation and particle types they build on first.
class UiAnimationModule {
public:
    static void RegisterTypes(Engine::TypeRegistry& registry);
    // Prepares every manager of a scene as it loads, the hidden screens' too (AnimationManager::Prepare).
    static void Install();
    static void PrepareScene(Engine::Scene& scene);
};

}  // namespace TarvoGames::UI
