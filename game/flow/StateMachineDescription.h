#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/flow/IStateMachineDescription.h"
#include "game/flow/StateTransition.h"

namespace TarvoGames::Internal::GameState {

class State;
class StateMachineRunner;

// A state machine as data: its transitions and its starting state. It also records the runner most recently
// built for it, so that scene-configured requests (a button's click) reach the running machine.
class StateMachineDescription : public Engine::Asset, public IStateMachineDescription {
public:
    std::vector<StateTransition> _stateTransitions;
    State* _startingState = nullptr;

    std::string Name() const override { return name(); }
    std::vector<IStateBehaviour*> States() const override;
    std::vector<StateTransition>& StateTransitions() override { return _stateTransitions; }
    IStateBehaviour* StartingState() const override;

    // The runner most recently built for this description; nullptr before the first. Nothing clears it: a
    // later manager's start replaces it, and the description keeps the runner alive until then, so a request
    // made after its scene has gone still finds a runner (one nobody listens to any more).
    StateMachineRunner* Runner() const { return _currentRunner.get(); }
    void SetRunner(std::shared_ptr<StateMachineRunner> runner) { _currentRunner = std::move(runner); }

    // Asks the recorded runner for a manual transition to newState; nothing without a runner.
    void StartTransition(State* newState);

    // A description without a starting state cannot run: its file is refused.
    void Validate(std::vector<std::string>& problems) const override {
        if (!_startingState) problems.push_back("The State Machine \"" + name() + "\" needs a starting state.");
    }

private:
    std::shared_ptr<StateMachineRunner> _currentRunner;
};

}  // namespace TarvoGames::Internal::GameState
