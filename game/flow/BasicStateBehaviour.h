#pragma once
#include <string>

#include "game/flow/IStateBehaviour.h"

namespace TarvoGames::Internal::GameState::StateBehaviours {

// Raises the parent state's keyed events in the parameterless registry: "On" + parent name + "Enter",
// "Exit", "Update" and "FixedUpdate". A state without one (directly or through a nested state) is never
// heard by state listeners.
class BasicStateBehaviour : public IStateBehaviour {
public:
    std::string Name() const override { return "BasicStateBehaviour"; }
    void OnEnterState(IStateBehaviour* parentState) override;
    void OnExitState(IStateBehaviour* parentState) override;
    void OnUpdateState(IStateBehaviour* parentState) override;
    void OnFixedUpdate(IStateBehaviour* parentState) override;

private:
    // The keys of the last parent seen, so that the per-frame hooks build no text. A parent's name does not
    // change while it lives (it is its asset's name).
    struct Keys {
        const IStateBehaviour* parent = nullptr;
        std::string enter, exit, update, fixedUpdate;
    };
    const Keys& KeysOf(IStateBehaviour* parentState);
    Keys _keys;
};

}  // namespace TarvoGames::Internal::GameState::StateBehaviours
