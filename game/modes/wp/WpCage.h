#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

// A cage with a trigger collider, held up by its kinematic rigid body until Fall. An enemy whose body
// collider enters the trigger plays "Lose"; it is neither killed nor counted.
class WpCage : public Engine::Behaviour {
public:
    // Hands the cage to gravity. Called from the scene (a lever's onActivated, say).
    void Fall();

    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::RigidBody> _rigidbody;
    uint32_t complained_ = 0;
};
