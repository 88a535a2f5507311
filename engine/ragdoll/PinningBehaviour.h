#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

class Puppet;

// Pinned: the ragdoll is held to the animated pose. Unpinned: limp under physics. GetUp: the pins come
// back over getUpTime and stand the ragdoll up where it lies, then Pinned again.
enum class PuppetState { Pinned, Unpinned, GetUp };

// A puppet's pinning behaviour: it keeps the ragdoll pinned to its animation or lets it go limp, and, with
// canGetUp, stands an unpinned ragdoll up again once its hips have stayed slow for restTime seconds. A
// hard enough hit knocks a pinned active puppet over.
class PinningBehaviour : public Behaviour {
public:
    // Found among the descendants of this object's parent when unset.
    Ref<Puppet> puppet;
    bool canGetUp = true;
    // The muscles' share while limp: 0 is a rag, a little keeps some shape.
    float unpinnedMuscleWeight = 0;
    // Units per second of the hips below which the ragdoll counts as lying still.
    float restSpeed = 0.3f;
    // Seconds unpinned and still before getting up.
    float restTime = 0.75f;
    // Seconds the pins take to come back.
    float getUpTime = 1.0f;
    // A pinned active puppet loses its balance (and goes limp) when a hit has put one of its bodies this
    // far from where its pin holds it, in units; 0 never.
    float knockOutDistance = 0.2f;

    PuppetState state() const { return state_; }
    // Unpinning a kinematic puppet makes it active first.
    void SetState(PuppetState s);
    // Seconds in the current state.
    float stateTime() const { return stateTime_; }

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void ApplyWeights();
    void BeginGetUp();
    bool KnockedOut() const;
    PuppetState state_ = PuppetState::Pinned;
    float stateTime_ = 0;
    float stillTime_ = 0;
};

}  // namespace Engine
