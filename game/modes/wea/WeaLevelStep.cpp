/*
 * Drives one group of enemies from arrival to the last death. Awake collects the group and
 * subscribes to each death, so it has to run before the step is started. After that the deaths
 * themselves drive the step: each one either re-aims the camera point or raises onStepCompleted.
 */
#include "game/modes/wea/WeaLevelStep.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/modes/wea/WeaEnemy.h"
#include "game/whip/ConfigurationError.h"

using namespace Engine;

void WeaLevelStep::Awake() {
    _enemies.clear();
    std::vector<WeaEnemy*> found;
    sceneObject().GetComponentsInChildren(found);
    Ref<WeaLevelStep> self(this);
    for (WeaEnemy* enemy : found) {
        _enemies.emplace_back(enemy);
        // The listener holds a Ref instead of a bare this, so a death reported after the step is
        // gone does nothing.
        enemy->onDeath.AddListener([self] {
            if (WeaLevelStep* step = self.get()) step->OnEnemyDeath();
        });
    }
}

void WeaLevelStep::OnLevelStepStart() {
    LookAtEnemy();
    for (const Ref<WeaEnemy>& enemy : _enemies)
        if (WeaEnemy* e = enemy.get()) e->WalkTowardsPlayer();
}

void WeaLevelStep::LookAtEnemy() {
    for (const Ref<WeaEnemy>& enemy : _enemies) {
        WeaEnemy* e = enemy.get();
        if (!e || e->dead()) continue;
        Transform* camPoint = camPointRef ? camPointRef->transform.get() : nullptr;
        if (!camPoint) {
            ConfigurationError::Report(*this, "WeaLevelStep", "camPointRef names no published transform", reported_, 1);
            return;
        }
        Tweens::LookAt(*camPoint, e->transform().position() + Vector3::up(), 0.5f, Vector3::up());
        return;
    }
}

// Deaths are compared with the list size taken in Awake: of three enemies, the first two deaths
// re-aim and the third completes the step.
void WeaLevelStep::OnEnemyDeath() {
    ++_nbEnemiesDead;
    if (_nbEnemiesDead < static_cast<int>(_enemies.size())) LookAtEnemy();
    else onStepCompleted.Invoke();
}
