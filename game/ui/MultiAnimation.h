#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/IAnimation.h"

namespace TarvoGames::UI {

// Plays its child managers together, each at its own pace: the group lasts as long as its longest child,
// and a shorter child reaches its end early and holds there. Missing children are skipped.
class MultiAnimation : public IAnimation {
public:
    std::vector<Engine::Ref<AnimationManager>> animations;
    float normalizedTime = 0;

    void Initialize(AnimationManager& manager) override;
    float NormalisedTime() const override { return normalizedTime; }
    void SetNormalisedTime(float t) override;
    // Seconds: the longest child's.
    float Duration() const override;
    bool IsValid() const override;

private:
    Engine::Ref<AnimationManager> owner_;
};

}  // namespace TarvoGames::UI
