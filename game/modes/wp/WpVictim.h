#pragma once
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The character the player saves: cheers when the win state is entered.
class WpVictim : public Engine::Behaviour {
public:
    // Sets the animator trigger "Win".
    void OnWinEnter();

    void Awake() override;

private:
    Engine::Ref<Engine::Animator> _animator;
    uint32_t complained_ = 0;
};
