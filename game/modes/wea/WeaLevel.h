#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/data/WhipControllerRef.h"

class WeaLevelStep;
class WeaPlayer;

// The root of an enemy-attack level: runs its steps (the WeaLevelStep components of its active descendants,
// in hierarchy order) one after another, carries the player from stop to stop and, one second after the
// last stop, shows the confetti and runs onWin. The mode has no lose condition.
class WeaLevel : public Engine::Behaviour {
public:
    Engine::Ref<WeaPlayer> player;
    // Set in the scene to whatever asks the game flow for the win.
    Engine::CallbackList<> onWin;
    // Inactive until the win.
    Engine::Ref<Engine::SceneObject> confettis;
    TarvoGames::Internal::DataBank::WhipControllerRef* whipControllerRef = nullptr;

    // The in-game state was entered: the first step starts where the player already stands.
    void OnInGameEnter();
    // Any step's group is dead: travel to the next stop, or to the end of the path and the win.
    void OnStepCompleted();
    void TriggerWin();

    const std::vector<Engine::Ref<WeaLevelStep>>& levelSteps() const { return _levelSteps; }
    int currentStepIndex() const { return _currentStepIndex; }

    void Awake() override;

private:
    std::vector<Engine::Ref<WeaLevelStep>> _levelSteps;
    int _currentStepIndex = 0;
    uint32_t reported_ = 0;
};
