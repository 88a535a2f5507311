/*
 * Gathers a character's rigid bodies and ragdoll parts on waking, prepares the joints on the first
 * frame, and afterwards switches the puppet through its pinning behaviour. When a needed part is
 * missing, the work that depends on it is skipped and the problem is logged.
 */
#include "game/whip/PuppetManager.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/whip/ConfigurationError.h"

namespace {
enum Problem : uint32_t {
    kNoPinning = 1u << 0,
    kNoJoint = 1u << 1,
    kNoPuppet = 1u << 2,
};
}  // namespace

void PuppetManager::Report(const char* problem, uint32_t bit) {
    ConfigurationError::Report(*this, "PuppetManager", problem, reported_, bit);
}

void PuppetManager::Awake() {
    ragdollRbs.clear();
    std::vector<Engine::RigidBody*> bodies;
    sceneObject().GetComponentsInChildren(bodies, true);
    for (Engine::RigidBody* b : bodies) ragdollRbs.emplace_back(b);
    _puppet = sceneObject().GetComponentInChildren<Engine::Puppet>(true);
    _puppetBehaviour = sceneObject().GetComponentInChildren<Engine::PinningBehaviour>(true);
    _fallBehaviour = sceneObject().GetComponentInChildren<Engine::FallBehaviour>(true);
    // A missing FallBehaviour is not reported; fallBehaviour() then returns null.
    if (!_puppet) Report("no Puppet below the character", kNoPuppet);
    if (!_puppetBehaviour) Report("no PinningBehaviour below the character", kNoPinning);
}

void PuppetManager::Start() {
    for (const Engine::Ref<Engine::RigidBody>& ref : ragdollRbs) {
        Engine::RigidBody* body = ref.get();
        if (!body) continue;
        // Projection pulls jointed bodies back together when the solver lets them drift apart.
        // Bodies without a joint share one report bit, so only the first of them is named in the
        // log.
        if (auto* joint = body->GetComponent<Engine::ConfigurableJoint>())
            joint->projectionMode = Engine::JointProjectionMode::PositionAndRotation;
        else
            Report(("the rigid body '" + body->sceneObject().name + "' has no ConfigurableJoint").c_str(), kNoJoint);
    }
}

void PuppetManager::Ragdollize() {
    Engine::PinningBehaviour* pinning = _puppetBehaviour.get();
    // If Awake has already reported the missing behaviour, this returns without a second log line.
    if (!pinning) {
        Report("no PinningBehaviour below the character", kNoPinning);
        return;
    }
    pinning->SetState(Engine::PuppetState::Unpinned);
    pinning->canGetUp = true;
}

void PuppetManager::Ragdollize(bool canGetUp) {
    Ragdollize();
    // Has to follow Ragdollize, which sets the flag to true; a false passed here would otherwise
    // be lost.
    SetCanGetUp(canGetUp);
}

void PuppetManager::SetCanGetUp(bool canGetUp) {
    if (Engine::PinningBehaviour* pinning = _puppetBehaviour.get()) pinning->canGetUp = canGetUp;
    else Report("no PinningBehaviour below the character", kNoPinning);
}
