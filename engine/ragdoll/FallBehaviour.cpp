/*
 * Makes a puppet fall by way of its pinning behaviour, forbidding it to get up before unpinning
 * it.
 */
#include "engine/ragdoll/FallBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/ragdoll/PinningBehaviour.h"

namespace Engine {

void FallBehaviour::Awake() {
    if (!pinning) pinning = GetComponent<PinningBehaviour>();
}

void FallBehaviour::Activate() {
    PinningBehaviour* p = pinning.get();
    // Without a pinning behaviour nothing happens and activated_ stays false.
    if (!p) return;
    activated_ = true;
    p->canGetUp = false;
    p->SetState(PuppetState::Unpinned);
}

}  // namespace Engine
