#include "game/flow/StateMachineManager.h"

#include "engine/core/Log.h"
#include "game/flow/StateMachineDescription.h"
#include "game/flow/StateMachineRunner.h"

namespace TarvoGames::Internal::GameState {

void StateMachineManager::Start() {
    if (!description) return;
    if (!description->StartingState()) {
        Engine::Log::Error("The State Machine \"" + description->name() + "\" needs a starting state.");
        return;
    }
    // The starting state is entered inside the constructor, before the description learns of the runner:
    // a request made from a starting-state enter handler goes to the previous runner, if any.
    _runner = std::make_shared<StateMachineRunner>(*description);
    description->SetRunner(_runner);
}

void StateMachineManager::Update() {
    if (_runner) _runner->Update();
}

void StateMachineManager::FixedUpdate() {
    if (_runner) _runner->FixedUpdate();
}

}  // namespace TarvoGames::Internal::GameState
