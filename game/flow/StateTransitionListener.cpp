/*
 * Listens for one particular transition of a state machine. Every transition of the description
 * arrives under one key, and OnTransitionEvent passes on those whose two ends match. The callbacks
 * run before the old state is exited, because the runner raises the event first.
 */
#include "game/flow/StateTransitionListener.h"

#include "game/data/EventProvider.h"
#include "game/flow/StateMachineDescription.h"

namespace TarvoGames::Internal::GameState {

using Provider = DataBank::EventProvider<StateTransition>;

void StateTransitionListener::OnEnable() {
    Unsubscribe();
    if (!stateMachine || !stateMachine->Runner()) return;
    // Must be built exactly as the runner builds its key: a description named "Main" gives
    // "OnMainTransition".
    _key = "On" + stateMachine->name() + "Transition";
    Provider::RegisterEvent(_key, Provider::Handler::Of(this, &StateTransitionListener::OnTransitionEvent));
}

void StateTransitionListener::OnDisable() { Unsubscribe(); }

void StateTransitionListener::OnDestroy() { Unsubscribe(); }

void StateTransitionListener::Unsubscribe() {
    if (_key.empty()) return;
    Provider::UnregisterEvent(_key, Provider::Handler::Of(this, &StateTransitionListener::OnTransitionEvent));
    _key.clear();
}

void StateTransitionListener::OnTransitionEvent(const StateTransition& transition) {
    if (transition.startState == startState && transition.endState == endState) onTransition.Invoke(transition);
}

}  // namespace TarvoGames::Internal::GameState
