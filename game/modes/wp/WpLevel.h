#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class WpEnemy;

// The root of a puzzle level: counts the deaths its enemies report (the WpEnemy components of its active
// descendants, found on creation) and runs onWin on the notice that makes the count equal their number.
// Later notices count on and do nothing. The mode has no lose condition.
class WpLevel : public Engine::Behaviour {
public:
    // Set in the scene to whatever asks the game flow for the win.
    Engine::CallbackList<> onWin;
    // Inactive until the win state.
    Engine::Ref<Engine::SceneObject> confettis;

    // Each enemy's onDeath.
    void OnEnemyDeath();
    // The win state was entered: the confetti shows.
    void OnWinEnter();

    const std::vector<Engine::Ref<WpEnemy>>& enemies() const { return _enemies; }
    int enemiesDead() const { return _nbEnemiesDead; }

    void Awake() override;

private:
    std::vector<Engine::Ref<WpEnemy>> _enemies;
    int _nbEnemiesDead = 0;
};
