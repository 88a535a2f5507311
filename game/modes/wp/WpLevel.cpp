/*
 * Gathers the level's enemies on creation, listens to each one's death notice and tests the
 * running count against the size of the list.
 */
#include "game/modes/wp/WpLevel.h"

#include "game/modes/wp/WpEnemy.h"

using Engine::Ref;

void WpLevel::Awake() {
    _enemies.clear();
    std::vector<WpEnemy*> found;
    sceneObject().GetComponentsInChildren(found);
    Ref<WpLevel> self(this);
    for (WpEnemy* enemy : found) {
        _enemies.emplace_back(enemy);
        // Held by Ref, so a notice that outlives the level finds null and is dropped.
        enemy->onDeath.AddListener([self] {
            if (WpLevel* level = self.get()) level->OnEnemyDeath();
        });
    }
}

void WpLevel::OnEnemyDeath() {
    ++_nbEnemiesDead;
    if (_nbEnemiesDead == static_cast<int>(_enemies.size())) onWin.Invoke();
}

void WpLevel::OnWinEnter() {
    if (Engine::SceneObject* c = confettis.get()) c->SetActive(true);
}
