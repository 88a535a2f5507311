#pragma once
#include "engine/core/Ref.h"
#include "game/ui/IAnimation.h"

namespace Engine {
class TimelineDirector;
}

namespace TarvoGames::UI {

// Evaluates a timeline at the normalised time of its length. The director is the one data names or, when
// none, the one on the manager's object (added when missing); it is switched to manual time.
class TimelineAnimation : public IAnimation {
public:
    Engine::Ref<Engine::TimelineDirector> playableDirector;
    float _normalizedTime = 0;

    void Initialize(AnimationManager& manager) override;
    // The director's time over its duration.
    float NormalisedTime() const override;
    void SetNormalisedTime(float t) override;
    // Seconds: the director's duration.
    float Duration() const override;
    // A director with a duration that is not 0.
    bool IsValid() const override;
};

}  // namespace TarvoGames::UI
