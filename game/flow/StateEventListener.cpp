/*
 * Subscribes a scene object to the keyed events of one state, driven by a table that pairs each
 * key suffix with its callback list and handler. Enabling builds the keys and registers; disabling
 * or destroying unregisters under those same keys.
 */
#include "game/flow/StateEventListener.h"

#include "game/data/EventProvider.h"
#include "game/flow/State.h"

namespace TarvoGames::Internal::GameState {

using DataBank::EventProvider;
using Handler = EventProvider<>::Handler;

namespace {

struct Hook {
    const char* suffix;
    Engine::CallbackList<> StateEventListener::*list;
    void (StateEventListener::*handler)();
};

// In the order enter, exit, per-frame, per-physics-step.
constexpr Hook kHooks[4] = {
    {"Enter", &StateEventListener::onEnterState, &StateEventListener::OnEnterState},
    {"Exit", &StateEventListener::onExitState, &StateEventListener::OnExitState},
    {"Update", &StateEventListener::onUpdateState, &StateEventListener::OnUpdateState},
    {"FixedUpdate", &StateEventListener::onFixedUpdateState, &StateEventListener::OnFixedUpdateState},
};

}  // namespace

void StateEventListener::OnEnable() {
    // Must come before the keys are rebuilt: once overwritten, the old ones could no longer be
    // unregistered.
    Unsubscribe();
    if (!state) return;
    const std::string name = state->name();
    for (int i = 0; i < 4; ++i) {
        // A state named "InGame" gives "OnInGameEnter" for the first hook. The key is kept even
        // when nothing is registered, because Unsubscribe goes through all four.
        _keys[i] = "On" + name + kHooks[i].suffix;
        if ((this->*kHooks[i].list).GetPersistentEventCount() > 0)
            EventProvider<>::RegisterEvent(_keys[i], Handler::Of(this, kHooks[i].handler));
    }
    _subscribed = true;
}

void StateEventListener::OnDisable() { Unsubscribe(); }

void StateEventListener::OnDestroy() { Unsubscribe(); }

void StateEventListener::Unsubscribe() {
    if (!_subscribed) return;
    // All four, whether or not each was registered.
    for (int i = 0; i < 4; ++i) EventProvider<>::UnregisterEvent(_keys[i], Handler::Of(this, kHooks[i].handler));
    _subscribed = false;
}

}  // namespace TarvoGames::Internal::GameState
