#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

class PinningBehaviour;

// A puppet's fall behaviour: Activate lets the ragdoll drop limp and stay down, through the pinning
// behaviour. Characters carry one; nothing in the game calls it.
class FallBehaviour : public Behaviour {
public:
    // Found on this object when unset.
    Ref<PinningBehaviour> pinning;

    void Activate();
    bool activated() const { return activated_; }

    void Awake() override;

private:
    bool activated_ = false;
};

}  // namespace Engine
