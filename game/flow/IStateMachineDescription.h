#pragma once
#include <string>
#include <vector>

namespace TarvoGames::Internal::GameState {

class IStateBehaviour;
struct StateTransition;

// What a runner runs: the states, the transitions between them and where to start.
class IStateMachineDescription {
public:
    virtual ~IStateMachineDescription() = default;

    // Keys the transition event: "On" + Name + "Transition".
    virtual std::string Name() const = 0;
    // Every state the description names, each once, in the order first named.
    virtual std::vector<IStateBehaviour*> States() const = 0;
    // The list itself, in order; it outlives every runner of the description.
    virtual std::vector<StateTransition>& StateTransitions() = 0;
    // nullptr when none is set.
    virtual IStateBehaviour* StartingState() const = 0;
};

}  // namespace TarvoGames::Internal::GameState
