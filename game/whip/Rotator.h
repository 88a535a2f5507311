#pragma once
#include "engine/core/Behaviour.h"

// Spins its object about its own downward axis (local -y) at a constant rate of scaled time.
class Rotator : public Engine::Behaviour {
public:
    // Degrees per second; negative spins the other way.
    float rotationSpeed = 0;

    void Update() override;
};
