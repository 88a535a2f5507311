#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "game/data/TransformRef.h"

class WeaEnemy;

// One stop of an enemy-attack level, below the level's root: where on the path the player stands and the
// group of enemies (the WeaEnemy components of its active descendants) that must all die before the player
// moves on.
class WeaLevelStep : public Engine::Behaviour {
public:
    // The stop's place on the path, a fraction 0 to 1.
    float splinePosition = 0;
    // The camera aim point that turns toward the group. Required.
    TarvoGames::Internal::DataBank::TransformRef* camPointRef = nullptr;

    // Raised once the group is dead; code subscribes (the level).
    Engine::CallbackList<> onStepCompleted;

    float SplinePosition() const { return splinePosition; }

    // The player has arrived: turn the aim point to the group, then walk every enemy of it toward the player.
    void OnLevelStepStart();
    // Turns the aim point over 0.5 s to look 1 unit above the first enemy in list order that is not dead;
    // nothing when all are dead.
    void LookAtEnemy();
    // Each enemy's onDeath: counts the death, then turns to the next living enemy or completes the step.
    void OnEnemyDeath();

    const std::vector<Engine::Ref<WeaEnemy>>& enemies() const { return _enemies; }
    int enemiesDead() const { return _nbEnemiesDead; }

    void Awake() override;

private:
    std::vector<Engine::Ref<WeaEnemy>> _enemies;
    int _nbEnemiesDead = 0;
    uint32_t reported_ = 0;
};
