/*
 * Drives the state machine: a frame step updates the current state and then tests its automatic
 * transitions, while requests search the manual ones. Both paths end in SetCurrentState, which
 * runs the exit and enter hooks and renews the three views.
 */
#include "game/flow/StateMachineRunner.h"

#include <cassert>

#include "game/data/EventProvider.h"
#include "game/flow/IStateMachineDescription.h"
#include "game/flow/State.h"
#include "game/flow/StateTransition.h"

namespace TarvoGames::Internal::GameState {

StateMachineRunner::StateMachineRunner(IStateMachineDescription& description)
    : _stateMachineDescription(&description), transitionKey_("On" + description.Name() + "Transition") {
    // Done before the starting state is entered, so its enter hooks run with the conditions
    // already initialized.
    for (StateTransition& t : description.StateTransitions()) t.Initialize();
    IStateBehaviour* start = description.StartingState();
    assert(start && "a runner needs a description with a starting state");
    SetCurrentState(start);
}

void StateMachineRunner::Update() {
    if (m_currentState) m_currentState->OnUpdateState(nullptr);
    CheckAutomaticTransition();
}

void StateMachineRunner::FixedUpdate() {
    if (m_currentState) m_currentState->OnFixedUpdate(nullptr);
}

void StateMachineRunner::CheckAutomaticTransition() {
    for (StateTransition& t : _availableAutomaticTransitions) {
        if (t.ShouldTransition()) {
            SetCurrentState(t);
            // The walk must stop here: the view now follows the new state, so going on would test
            // that state's transitions in the same frame.
            return;
        }
    }
}

void StateMachineRunner::StartTransition(IStateBehaviour* newState) {
    for (StateTransition& t : _availableManualTransitions) {
        if (static_cast<IStateBehaviour*>(t.endState) == newState) {
            SetCurrentState(t);
            return;
        }
    }
}

void StateMachineRunner::SetCurrentState(StateTransition& transition) {
    // Raised before any exit hook, so handlers still find the old state current.
    DataBank::EventProvider<StateTransition>::Invoke(transitionKey_, transition);
    SetCurrentState(transition.endState);
}

void StateMachineRunner::SetCurrentState(IStateBehaviour* newState) {
    assert(newState && "a state machine enters a state, not none");
    if (m_currentState) m_currentState->OnExitState(nullptr);
    newState->OnEnterState(nullptr);
    // Set only after both hooks, so during them CurrentState still returns the old state, or
    // nullptr on the first entry.
    m_currentState = newState;
    std::vector<StateTransition>* list = &_stateMachineDescription->StateTransitions();
    // The views keep the address of m_currentState, not its value, which ties them to this runner
    // object.
    _availableTransitions = TransitionView(list, &m_currentState, TransitionView::Filter::Any);
    _availableAutomaticTransitions = TransitionView(list, &m_currentState, TransitionView::Filter::Automatic);
    _availableManualTransitions = TransitionView(list, &m_currentState, TransitionView::Filter::Manual);
}

}  // namespace TarvoGames::Internal::GameState
