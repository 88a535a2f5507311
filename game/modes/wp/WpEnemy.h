#pragma once
#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "game/whip/PuppetManager.h"

// An enemy of a puzzle level, on the root of a ragdoll character with its animator and a body collider
// that bombs and rocks touch. Its puppet stays kinematic (it follows its animation) until play starts.
// Die has no guard: every call ragdolls it and raises onDeath once more, 0.2 s later, so an enemy hit twice
// is counted twice. A caged enemy only plays "Lose".
class WpEnemy : public Engine::Behaviour {
public:
    // Raised 0.2 s after each Die; code subscribes (the level).
    Engine::CallbackList<> onDeath;

    // The in-game state was entered: the puppet becomes active and can be knocked over.
    void OnInGameEnter();
    void Die();
    // Sets the animator trigger "Lose".
    void Lose();

    PuppetManager* puppetManager() const { return _puppetManager.get(); }

    void Awake() override;

private:
    void SetPuppetMode(Engine::PuppetMode mode);
    void Complain(const char* problem, uint32_t bit);

    Engine::Ref<PuppetManager> _puppetManager;
    Engine::Ref<Engine::Animator> _animator;
    uint32_t complained_ = 0;
};
