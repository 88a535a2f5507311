#pragma once

namespace Engine {
class TypeRegistry;
}

namespace TarvoGames::Internal::GameState {

// The game flow's registered types: states, descriptions and their transitions, the state behaviours and
// conditions data may place in lists, the manager, the state listeners and LevelManager. After the data
// layer (the value and event assets the conditions and behaviours name).
class FlowModule {
public:
    static void RegisterTypes(Engine::TypeRegistry& registry);
};

}  // namespace TarvoGames::Internal::GameState
