/*
 * Decides which transitions a view shows, comparing start states by identity.
 */
#include "game/flow/TransitionView.h"

#include "game/flow/State.h"

namespace TarvoGames::Internal::GameState {

bool TransitionView::Accepts(const StateTransition& t) const {
    if (!current_ || static_cast<IStateBehaviour*>(t.startState) != *current_) return false;
    switch (filter_) {
        case Filter::Any: return true;
        // Excluding only the opposite mode lets AutomaticAndManual through here and in the Manual
        // case.
        case Filter::Automatic: return t.transitionMode != TransitionMode::Manual;
        case Filter::Manual: return t.transitionMode != TransitionMode::Automatic;
    }
    return false;
}

}  // namespace TarvoGames::Internal::GameState
