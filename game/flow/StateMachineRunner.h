#pragma once
#include <string>

#include "game/flow/TransitionView.h"

namespace TarvoGames::Internal::GameState {

class IStateBehaviour;
class IStateMachineDescription;
struct StateTransition;

// Runs one description: holds the current state, runs its hooks, takes at most one automatic transition per
// frame and manual transitions on request. Every enter, exit and transition handler has run when a
// SetCurrentState returns (the keyed events are synchronous). Main thread only.
class StateMachineRunner {
public:
    // Initializes every transition in list order, then enters the description's starting state (which must
    // be set). The description must outlive the runner (assets live for the process).
    explicit StateMachineRunner(IStateMachineDescription& description);
    StateMachineRunner(const StateMachineRunner&) = delete;
    StateMachineRunner& operator=(const StateMachineRunner&) = delete;

    // The frame step: the current state's per-frame hooks, then CheckAutomaticTransition.
    void Update();
    // The physics step: the current state's per-step hooks; transitions are not tested here.
    void FixedUpdate();

    // The first manual-capable transition from the current state to newState, taken without consulting its
    // conditions; nothing when there is none.
    void StartTransition(IStateBehaviour* newState);
    // Exits the current state (if any), enters newState, then makes it current. No test for re-entering the
    // current state: it is exited and entered again.
    void SetCurrentState(IStateBehaviour* newState);
    // Raises "On" + description name + "Transition" with the transition, then enters its end state.
    void SetCurrentState(StateTransition& transition);
    // Takes the first automatic-capable transition from the current state whose conditions hold, if any.
    void CheckAutomaticTransition();

    IStateBehaviour* CurrentState() const { return m_currentState; }
    IStateMachineDescription& description() const { return *_stateMachineDescription; }
    // Re-evaluated on every walk, against the state current at that moment.
    const TransitionView& GetAvailableTransitions() const { return _availableTransitions; }
    const TransitionView& GetAvailableAutomaticTransitions() const { return _availableAutomaticTransitions; }
    const TransitionView& GetAvailableManualTransitions() const { return _availableManualTransitions; }

private:
    IStateMachineDescription* _stateMachineDescription;
    IStateBehaviour* m_currentState = nullptr;
    TransitionView _availableTransitions;
    TransitionView _availableAutomaticTransitions;
    TransitionView _availableManualTransitions;
    std::string transitionKey_;  // built once: the frame step allocates nothing
};

}  // namespace TarvoGames::Internal::GameState
