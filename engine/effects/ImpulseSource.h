#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

// Sends a camera shake: every enabled ImpulseListener shakes with each impulse generated here, strongest at
// once and dying away to nothing over duration seconds of game time.
class ImpulseSource : public Behaviour {
public:
    // The peak of the shake; a listener turns 1 into its gains.
    float strength = 1;
    // Seconds until the shake has died away.
    float duration = 0.3f;
    // Shakes per second.
    float frequency = 15;

    void GenerateImpulse() { GenerateImpulse(1); }
    // An impulse of force times strength.
    void GenerateImpulse(float force);
};

}  // namespace Engine
