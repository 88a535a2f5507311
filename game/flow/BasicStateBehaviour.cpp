/*
 * Turns each state hook into a keyed event without arguments. The hooks get their key from KeysOf,
 * which keeps the four keys of one parent at a time.
 */
#include "game/flow/BasicStateBehaviour.h"

#include <cassert>

#include "game/data/EventProvider.h"

namespace TarvoGames::Internal::GameState::StateBehaviours {

using DataBank::EventProvider;

const BasicStateBehaviour::Keys& BasicStateBehaviour::KeysOf(IStateBehaviour* parentState) {
    assert(parentState && "a BasicStateBehaviour runs inside a state, which passes itself as the parent");
    // The texts are rebuilt only when another parent comes in: a parent named "Menu" gives
    // "OnMenuEnter", "OnMenuExit" and so on. The returned reference is to _keys, so a call with
    // another parent changes what it shows.
    if (_keys.parent != parentState) {
        const std::string name = parentState->Name();
        _keys.parent = parentState;
        _keys.enter = "On" + name + "Enter";
        _keys.exit = "On" + name + "Exit";
        _keys.update = "On" + name + "Update";
        _keys.fixedUpdate = "On" + name + "FixedUpdate";
    }
    return _keys;
}

void BasicStateBehaviour::OnEnterState(IStateBehaviour* parentState) {
    EventProvider<>::Invoke(KeysOf(parentState).enter);
}
void BasicStateBehaviour::OnExitState(IStateBehaviour* parentState) {
    EventProvider<>::Invoke(KeysOf(parentState).exit);
}
void BasicStateBehaviour::OnUpdateState(IStateBehaviour* parentState) {
    EventProvider<>::Invoke(KeysOf(parentState).update);
}
void BasicStateBehaviour::OnFixedUpdate(IStateBehaviour* parentState) {
    EventProvider<>::Invoke(KeysOf(parentState).fixedUpdate);
}

}  // namespace TarvoGames::Internal::GameState::StateBehaviours
