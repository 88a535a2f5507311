#pragma once
#include "engine/core/Ref.h"
#include "game/ui/IAnimation.h"

namespace Engine {
class ParticleSystem;
}

namespace TarvoGames::UI {

// Scrubs a particle effect: the system (with its child systems) is simulated afresh up to the normalised
// time of its cycle, so playing backwards runs the effect in reverse. The system is the one data names or,
// when none, the one on the manager's object (added when missing). Every play repeats the same particles: the
// seeds are drawn once, when the manager is created.
class ParticleAnimation : public IAnimation {
public:
    Engine::Ref<Engine::ParticleSystem> particleSystem;
    float _normalizedTime = 0;

    void Initialize(AnimationManager& manager) override;
    float NormalisedTime() const override { return _normalizedTime; }
    void SetNormalisedTime(float t) override;
    // Seconds: the system's cycle.
    float Duration() const override;
    bool IsValid() const override { return static_cast<bool>(particleSystem); }
};

}  // namespace TarvoGames::UI
