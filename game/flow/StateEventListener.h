#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"

namespace TarvoGames::Internal::GameState {

class State;

// Hears a state's keyed events and runs the matching callback lists. While enabled it subscribes, for each
// of enter, exit, per-frame and per-physics-step, only when that list has calls set in data (listeners added
// at run time do not count), so a list left empty costs the state nothing.
class StateEventListener : public Engine::Behaviour {
public:
    State* state = nullptr;
    Engine::CallbackList<> onEnterState;
    Engine::CallbackList<> onExitState;
    Engine::CallbackList<> onUpdateState;
    Engine::CallbackList<> onFixedUpdateState;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnEnterState() { onEnterState.Invoke(); }
    void OnExitState() { onExitState.Invoke(); }
    void OnUpdateState() { onUpdateState.Invoke(); }
    void OnFixedUpdateState() { onFixedUpdateState.Invoke(); }

private:
    void Unsubscribe();
    // The keys subscribed under, kept so that the subscriptions go even if state is changed meanwhile.
    std::string _keys[4];
    bool _subscribed = false;
};

}  // namespace TarvoGames::Internal::GameState
