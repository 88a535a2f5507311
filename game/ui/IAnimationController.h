#pragma once

namespace TarvoGames::UI {

class IAnimation;
struct AnimationContext;

// Advances an animation's normalised time once a frame while it plays.
class IAnimationController {
public:
    virtual ~IAnimationController() = default;
    virtual void Update(IAnimation& animation, const AnimationContext& context) = 0;
};

}  // namespace TarvoGames::UI
