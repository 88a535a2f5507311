#pragma once

namespace TarvoGames::Internal::GameState {

// A transition condition: Value is whether it holds now.
class IStateMachineTransitionCompare {
public:
    virtual ~IStateMachineTransitionCompare() = default;

    virtual bool Value() const = 0;
    virtual void Initialize() = 0;
};

}  // namespace TarvoGames::Internal::GameState
