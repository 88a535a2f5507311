#include "game/flow/State.h"

namespace TarvoGames::Internal::GameState {

// An entry left empty in data is skipped.

void State::OnEnterState(IStateBehaviour* /*parentState*/) {
    for (auto& b : stateBehaviours)
        if (b) b->OnEnterState(this);
}

void State::OnExitState(IStateBehaviour* /*parentState*/) {
    for (auto& b : stateBehaviours)
        if (b) b->OnExitState(this);
}

void State::OnUpdateState(IStateBehaviour* /*parentState*/) {
    for (auto& b : stateBehaviours)
        if (b) b->OnUpdateState(this);
}

void State::OnFixedUpdate(IStateBehaviour* /*parentState*/) {
    for (auto& b : stateBehaviours)
        if (b) b->OnFixedUpdate(this);
}

}  // namespace TarvoGames::Internal::GameState
