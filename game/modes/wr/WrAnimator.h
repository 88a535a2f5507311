#pragma once
#include "engine/core/Behaviour.h"
#include "game/data/WhipControllerRef.h"

// On the character's animated object, beside its Animator: the attack clip's animation events open and close
// the window in which the whip's slaps damage walls (the whip controller's CanWhip).
class WrAnimator : public Engine::Behaviour {
public:
    TarvoGames::Internal::DataBank::WhipControllerRef* whipControllerRef = nullptr;

    void SetCanWhipTrue();
    void SetCanWhipFalse();

private:
    void SetCanWhip(bool on);
    uint32_t reported_ = 0;
};
