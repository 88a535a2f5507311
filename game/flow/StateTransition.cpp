/*
 * Tests and initializes a transition's conditions; null entries are skipped, so a list holding
 * only those never fires.
 */
#include "game/flow/StateTransition.h"

namespace TarvoGames::Internal::GameState {

bool StateTransition::ShouldTransition() const {
    for (const auto& c : transitionConditions)
        if (c && c->Value()) return true;
    return false;
}

void StateTransition::Initialize() {
    for (auto& c : transitionConditions)
        if (c) c->Initialize();
}

}  // namespace TarvoGames::Internal::GameState
