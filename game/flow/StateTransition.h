#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/flow/IStateMachineTransitionCompare.h"

namespace TarvoGames::Internal::GameState {

class State;

// How a transition may be taken: by its conditions in the frame step, by a request, or both.
enum class TransitionMode : int32_t { Automatic = 0, Manual = 1, AutomaticAndManual = 2 };

// One edge of a description. Transitions are told apart by identity (their place in the description's list),
// never by their states' names.
struct StateTransition {
    State* startState = nullptr;
    State* endState = nullptr;  // required in data
    TransitionMode transitionMode = TransitionMode::Automatic;
    // OR-ed in list order; an empty list never fires automatically.
    std::vector<std::unique_ptr<IStateMachineTransitionCompare>> transitionConditions;

    // Whether one of the conditions holds now (the first true one ends the test).
    bool ShouldTransition() const;
    // Initialize of every condition, in list order.
    void Initialize();
};

}  // namespace TarvoGames::Internal::GameState
