#pragma once
#include "engine/core/Behaviour.h"

// On an object with a trigger collider: an enemy that falls into it dies at once.
class WeaDeathZone : public Engine::Behaviour {
public:
    // The engine's ragdolls carry their colliders on limb objects below the character, so an entering
    // collider counts for the nearest enemy on its object or above it.
    void OnTriggerEnter(Engine::Collider& other) override;
};
