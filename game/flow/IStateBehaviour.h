#pragma once
#include <string>

namespace TarvoGames::Internal::GameState {

// Anything a state's behaviour list can hold, and State itself. parentState is the state whose list holds
// the behaviour (nullptr when the runner calls a state directly).
class IStateBehaviour {
public:
    virtual ~IStateBehaviour() = default;

    virtual std::string Name() const = 0;
    virtual void OnEnterState(IStateBehaviour* parentState) = 0;
    virtual void OnExitState(IStateBehaviour* parentState) = 0;
    virtual void OnUpdateState(IStateBehaviour* parentState) = 0;
    virtual void OnFixedUpdate(IStateBehaviour* parentState) = 0;
};

}  // namespace TarvoGames::Internal::GameState
