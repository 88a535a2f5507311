#pragma once
#include "game/ui/IAnimationController.h"

namespace TarvoGames::UI {

// Moves the time by the smoothed, scaled frame time over the animation's duration, towards 1 or, playing
// backwards, towards 0. An animation of duration 0 reaches its end in one update.
class BasicAnimationController : public IAnimationController {
public:
    void Update(IAnimation& animation, const AnimationContext& context) override;
};

}  // namespace TarvoGames::UI
