#include "game/modes/wea/WeaLastKill.h"

#include "engine/core/SceneManager.h"
#include "game/modes/wea/WeaEnemy.h"

void WeaLastKill::Start() {
    enemies_.clear();
    for (WeaEnemy* e : Engine::SceneManager::FindComponents<WeaEnemy>()) enemies_.emplace_back(e);
    done_ = enemies_.empty();
}

void WeaLastKill::Update() {
    if (done_) return;
    for (const auto& ref : enemies_) {
        const WeaEnemy* e = ref.get();
        // Alive and still in the fight: ready for a hit, or hanging on the whip.
        if (e && !e->dead() && (e->active() || e->held())) return;
    }
    done_ = true;
    onLastKill.Invoke();
}
