#pragma once
#include <string>

#include "game/flow/IStateBehaviour.h"

namespace TarvoGames::Internal::GameState {
class State;
}

namespace TarvoGames::Internal::GameState::StateBehaviours {

// Runs another state's behaviours as part of this one. The nested state hands itself to its behaviours, so
// a BasicStateBehaviour inside it raises events keyed by the nested state's name.
class NestedState : public IStateBehaviour {
public:
    State* state = nullptr;

    // "Nested" + the nested state's asset name.
    std::string Name() const override;
    void OnEnterState(IStateBehaviour* parentState) override;
    void OnExitState(IStateBehaviour* parentState) override;
    void OnUpdateState(IStateBehaviour* parentState) override;
    void OnFixedUpdate(IStateBehaviour* parentState) override;
};

}  // namespace TarvoGames::Internal::GameState::StateBehaviours
