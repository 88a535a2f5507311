/*
 * Derives the set of states from the transition list and passes manual requests on to the recorded
 * runner.
 */
#include "game/flow/StateMachineDescription.h"

#include <algorithm>

#include "game/flow/State.h"
#include "game/flow/StateMachineRunner.h"

namespace TarvoGames::Internal::GameState {

std::vector<IStateBehaviour*> StateMachineDescription::States() const {
    std::vector<IStateBehaviour*> states;
    // Skips null and repeated states. Starting at A with transitions A to B, B to C and C to A,
    // the result is A, B, C.
    auto add = [&](State* s) {
        if (s && std::find(states.begin(), states.end(), s) == states.end()) states.push_back(s);
    };
    add(_startingState);
    for (const StateTransition& t : _stateTransitions) {
        add(t.startState);
        add(t.endState);
    }
    return states;
}

IStateBehaviour* StateMachineDescription::StartingState() const { return _startingState; }

void StateMachineDescription::StartTransition(State* newState) {
    if (_currentRunner) _currentRunner->StartTransition(newState);
}

}  // namespace TarvoGames::Internal::GameState
