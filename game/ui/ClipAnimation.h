#pragma once
#include "engine/core/Ref.h"
#include "game/ui/IAnimation.h"

namespace Engine {
class AnimationClip;
}

namespace TarvoGames::UI {

// Poses the manager's object (and the objects at the clip's paths below it) with an animation clip at the
// normalised time, or at its mirror with playBackward, while the manager is active and enabled.
class ClipAnimation : public IAnimation {
public:
    // Shared; lives for the process.
    Engine::AnimationClip* animationClip = nullptr;
    bool playBackward = false;
    // Clip seconds per second of play.
    float speed = 1;
    Engine::Ref<AnimationManager> manager;
    float _normalizedTime = 0;

    void Initialize(AnimationManager& m) override;
    float NormalisedTime() const override { return _normalizedTime; }
    void SetNormalisedTime(float t) override;
    // Seconds: the clip's length over speed.
    float Duration() const override;
    bool IsValid() const override;
};

}  // namespace TarvoGames::UI
