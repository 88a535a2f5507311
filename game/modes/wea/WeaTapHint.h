#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class WeaEnemy;

// Shows the player where to tap: keeps its UI rectangle over the first living enemy of the level (raised by
// height scene units), pulsing in size, and hides while that enemy is off screen. Its rectangle anchors at
// the bottom-left corner of a full-screen parent under a canvas.
class WeaTapHint : public Engine::Behaviour {
public:
    // Scene units above the enemy's feet.
    float height = 2.3f;
    // Pulses per second of real time, and how much it grows at the top of a pulse (0.2: 20 %).
    float pulseRate = 1.6f;
    float pulseSize = 0.2f;

    void LateUpdate() override;

private:
    Engine::Ref<WeaEnemy> target_;
};
