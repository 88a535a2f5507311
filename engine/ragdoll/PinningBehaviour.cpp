/*
 * Steps a three-state machine at the fixed rate and turns the current state into the two scales a
 * Puppet multiplies with its own pin and muscle weights. FixedUpdate looks for the way out of the
 * current state, and each change goes through SetState, which restarts both timers and applies the
 * new weights at once. The puppet's captured targets and bodies feed the decisions to fall and to
 * get up.
 */
#include "engine/ragdoll/PinningBehaviour.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/Puppet.h"

namespace Engine {

void PinningBehaviour::Awake() {
    if (puppet) return;
    Transform* parent = transform().parent();
    const SceneObject& below = parent ? parent->sceneObject() : sceneObject();
    puppet = below.GetComponentInChildren<Puppet>(true);
}

void PinningBehaviour::OnEnable() { ApplyWeights(); }

void PinningBehaviour::SetState(PuppetState s) {
    Puppet* p = puppet.get();
    // A kinematic puppet moves its bodies straight to their targets whatever the weights, so
    // weights alone could not let it go limp.
    if (s == PuppetState::Unpinned && p && p->mode == PuppetMode::Kinematic) p->SetMode(PuppetMode::Active);
    // Compared before state_ is overwritten: asking for GetUp again restarts the ramp but does not
    // move the root a second time.
    if (s == PuppetState::GetUp && state_ != PuppetState::GetUp) BeginGetUp();
    state_ = s;
    stateTime_ = 0;
    stillTime_ = 0;
    ApplyWeights();
}

void PinningBehaviour::ApplyWeights() {
    Puppet* p = puppet.get();
    if (!p) return;
    switch (state_) {
        case PuppetState::Pinned: p->SetBehaviourWeights(1, 1); break;
        case PuppetState::Unpinned: p->SetBehaviourWeights(0, unpinnedMuscleWeight); break;
        case PuppetState::GetUp: {
            float u = getUpTime > 0 ? Mathf::Clamp01(stateTime_ / getUpTime) : 1.0f;
            // Smoothstep, flat at both ends: a quarter of the way through, w is 0.0625 * 2.5,
            // about 0.16.
            float w = u * u * (3 - 2 * u);
            p->SetBehaviourWeights(w, std::max(w, unpinnedMuscleWeight));
            break;
        }
    }
}

void PinningBehaviour::BeginGetUp() {
    // The character stands up where the ragdoll lies: its root moves along the ground under the hips.
    Puppet* p = puppet.get();
    RigidBody* hips = p ? p->hips() : nullptr;
    if (!hips) return;
    Vector3 gap = hips->position() - p->targetPosition(0);
    p->MoveTargetRoot(Vector3(gap.x, 0, gap.z));
}

bool PinningBehaviour::KnockedOut() const {
    Puppet* p = puppet.get();
    // Before the first capture targetPosition returns zero, which would read as a huge gap.
    if (!p || knockOutDistance <= 0 || p->mode != PuppetMode::Active || !p->hasTargets()) return false;
    for (int i = 0; i < static_cast<int>(p->muscles.size()); ++i) {
        RigidBody* b = p->muscles[static_cast<size_t>(i)].body.get();
        if (b && !b->isKinematic && Vector3::Distance(b->position(), p->targetPosition(i)) > knockOutDistance) return true;
    }
    return false;
}

void PinningBehaviour::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    stateTime_ += dt;
    switch (state_) {
        case PuppetState::Pinned:
            if (KnockedOut()) SetState(PuppetState::Unpinned);
            break;
        case PuppetState::Unpinned: {
            RigidBody* hips = puppet ? puppet->hips() : nullptr;
            if (!canGetUp || !hips) break;
            // One step at restSpeed or faster starts the count again.
            stillTime_ = hips->velocity().magnitude() < restSpeed ? stillTime_ + dt : 0.0f;
            if (stillTime_ >= restTime) SetState(PuppetState::GetUp);
            break;
        }
        case PuppetState::GetUp:
            if (stateTime_ >= getUpTime) SetState(PuppetState::Pinned);
            else ApplyWeights();
            break;
    }
}

}  // namespace Engine
