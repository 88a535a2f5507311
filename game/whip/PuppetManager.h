#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/FallBehaviour.h"
#include "engine/ragdoll/PinningBehaviour.h"
#include "engine/ragdoll/Puppet.h"

// The ragdoll switch of a character, on the object above its ragdoll: lets the puppet go limp, and says
// whether it may get up again. Every rigid body below it needs a ConfigurableJoint.
class PuppetManager : public Engine::Behaviour {
public:
    // The limbs, set in the editor; other components push them (an enemy is thrown by its hips).
    Engine::Ref<Engine::RigidBody> hips, rightUpLeg, rightKnee, rightFoot, leftUpLeg, leftKnee, leftFoot, middleSpine,
        head, rightUpperArm, rightElbow, rightHand, leftUpperArm, leftElbow, leftHand;
    // Every rigid body of the character and its descendants, collected on creation.
    std::vector<Engine::Ref<Engine::RigidBody>> ragdollRbs;

    Engine::Puppet* Puppet() const { return _puppet.get(); }
    Engine::PinningBehaviour* puppetBehaviour() const { return _puppetBehaviour.get(); }
    Engine::FallBehaviour* fallBehaviour() const { return _fallBehaviour.get(); }

    // Unpinned (limp under physics), allowed to get up again.
    void Ragdollize();
    // The same, then the get-up flag set to canGetUp.
    void Ragdollize(bool canGetUp);
    void SetCanGetUp(bool canGetUp);

    void Awake() override;
    // The first frame: every joint projects position and rotation.
    void Start() override;

private:
    void Report(const char* problem, uint32_t bit);
    Engine::Ref<Engine::Puppet> _puppet;
    Engine::Ref<Engine::PinningBehaviour> _puppetBehaviour;
    Engine::Ref<Engine::FallBehaviour> _fallBehaviour;
    uint32_t reported_ = 0;
};
