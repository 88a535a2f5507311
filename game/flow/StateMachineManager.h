#pragma once
#include <memory>

#include "engine/core/Behaviour.h"

namespace TarvoGames::Internal::GameState {

class StateMachineDescription;
class StateMachineRunner;

// Runs a description in a scene: builds its runner on Start (entering the starting state), then steps it
// every frame and every physics step.
class StateMachineManager : public Engine::Behaviour {
public:
    StateMachineDescription* description = nullptr;

    // nullptr without a description, with a description lacking a starting state, or before Start.
    StateMachineRunner* Runner() const { return _runner.get(); }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // Shared with the description, which keeps the most recent runner after this manager has gone.
    std::shared_ptr<StateMachineRunner> _runner;
};

}  // namespace TarvoGames::Internal::GameState
