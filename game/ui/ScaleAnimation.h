#pragma once
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/ui/IAnimation.h"

namespace TarvoGames::UI {

// Scales the manager's object by three curves of time in seconds (a pop with overshoot is a curve that
// passes above 1 and settles on it). The duration is the latest last key of the curves.
class ScaleAnimation : public IAnimation {
public:
    Engine::AnimationCurve XScale = Engine::AnimationCurve::Constant(0, 1, 1);
    Engine::AnimationCurve YScale = Engine::AnimationCurve::Constant(0, 1, 1);
    Engine::AnimationCurve ZScale = Engine::AnimationCurve::Constant(0, 1, 1);
    // Seconds; set by Initialize.
    float duration = 0;
    float normalizedTime = 0;
    Engine::Ref<Engine::Transform> root;

    void Initialize(AnimationManager& manager) override;
    float NormalisedTime() const override { return normalizedTime; }
    void SetNormalisedTime(float t) override;
    float Duration() const override { return duration; }
    // A root and at least two keys on every curve.
    bool IsValid() const override;
};

}  // namespace TarvoGames::UI
