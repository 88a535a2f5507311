#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "game/flow/StateTransition.h"

namespace TarvoGames::Internal::GameState {

class State;
class StateMachineDescription;

// Runs onTransition when its description's runner takes a transition from startState to endState (by
// identity). It subscribes on enable only when the description already has a runner recorded: one enabled
// before any manager of that description has started hears nothing until it is enabled again. The key is
// the description's, the same for every runner of it.
class StateTransitionListener : public Engine::Behaviour {
public:
    // Passes the transition taken.
    class TransitionEvent : public Engine::CallbackList<StateTransition> {};

    StateMachineDescription* stateMachine = nullptr;
    State* startState = nullptr;
    State* endState = nullptr;
    TransitionEvent onTransition;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnTransitionEvent(const StateTransition& transition);

private:
    void Unsubscribe();
    std::string _key;  // subscribed under, while not empty
};

}  // namespace TarvoGames::Internal::GameState
