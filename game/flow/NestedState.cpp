/*
 * Forwards each hook to the nested state; the parent passed along is ignored there, since State
 * hands itself to its behaviours. Without a nested state the hooks do nothing and the name is just
 * "Nested".
 */
#include "game/flow/NestedState.h"

#include "game/flow/State.h"

namespace TarvoGames::Internal::GameState::StateBehaviours {

std::string NestedState::Name() const { return "Nested" + (state ? state->name() : std::string()); }

void NestedState::OnEnterState(IStateBehaviour* parentState) {
    if (state) state->OnEnterState(parentState);
}
void NestedState::OnExitState(IStateBehaviour* parentState) {
    if (state) state->OnExitState(parentState);
}
void NestedState::OnUpdateState(IStateBehaviour* parentState) {
    if (state) state->OnUpdateState(parentState);
}
void NestedState::OnFixedUpdate(IStateBehaviour* parentState) {
    if (state) state->OnFixedUpdate(parentState);
}

}  // namespace TarvoGames::Internal::GameState::StateBehaviours
