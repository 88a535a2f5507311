#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/ui/IAnimation.h"

namespace TarvoGames::UI {

// Plain activation: the manager's object is active above the middle of the time and inactive below it.
// Its duration is 0, so a play jumps to its end: a forward play shows the object, a backward play hides it.
class BasicAnimation : public IAnimation {
public:
    // The manager's transform.
    Engine::Ref<Engine::Transform> root;

    void Initialize(AnimationManager& manager) override;
    // 1 while the object is active, else 0.
    float NormalisedTime() const override;
    void SetNormalisedTime(float t) override;
    float Duration() const override { return 0; }
    bool IsValid() const override { return static_cast<bool>(root); }
};

}  // namespace TarvoGames::UI
