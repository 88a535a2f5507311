#pragma once
#include <string>

#include "game/data/ScriptableEvent.h"
#include "game/flow/IStateBehaviour.h"

namespace TarvoGames::Internal::GameState::StateBehaviours {

// Raises an event asset for each hook that has one; the others are skipped.
class EventStateBehaviour : public IStateBehaviour {
public:
    std::string _name;
    DataBank::ScriptableEvent<>* onEnter = nullptr;
    DataBank::ScriptableEvent<>* onUpdate = nullptr;
    DataBank::ScriptableEvent<>* onExit = nullptr;
    DataBank::ScriptableEvent<>* onFixedUpdate = nullptr;

    std::string Name() const override { return _name; }
    void OnEnterState(IStateBehaviour* /*parentState*/) override {
        if (onEnter) onEnter->Invoke();
    }
    void OnExitState(IStateBehaviour* /*parentState*/) override {
        if (onExit) onExit->Invoke();
    }
    void OnUpdateState(IStateBehaviour* /*parentState*/) override {
        if (onUpdate) onUpdate->Invoke();
    }
    void OnFixedUpdate(IStateBehaviour* /*parentState*/) override {
        if (onFixedUpdate) onFixedUpdate->Invoke();
    }
};

}  // namespace TarvoGames::Internal::GameState::StateBehaviours
