#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/flow/IStateBehaviour.h"

namespace TarvoGames::Internal::GameState {

// A state of the game's flow, an asset named after its file ("InGame"). Its hooks run every behaviour of
// its list in order and hand them the state itself as their parent, whatever parent it was given.
class State : public Engine::Asset, public IStateBehaviour {
public:
    std::vector<std::unique_ptr<IStateBehaviour>> stateBehaviours;

    // The asset's name.
    std::string Name() const override { return name(); }
    void OnEnterState(IStateBehaviour* parentState) override;
    void OnExitState(IStateBehaviour* parentState) override;
    void OnUpdateState(IStateBehaviour* parentState) override;
    void OnFixedUpdate(IStateBehaviour* parentState) override;

    // Refuses a state whose NestedState entries lead back to a state on the way (itself, or A nests B
    // nests A): entering it would never end.
    void Validate(std::vector<std::string>& problems) const override;
};

}  // namespace TarvoGames::Internal::GameState
