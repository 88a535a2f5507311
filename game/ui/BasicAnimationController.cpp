#include "game/ui/BasicAnimationController.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/ui/AnimationContext.h"
#include "game/ui/IAnimation.h"

namespace TarvoGames::UI {

void BasicAnimationController::Update(IAnimation& animation, const AnimationContext& context) {
    float duration = animation.Duration();
    float current = animation.NormalisedTime();
    // The step over a duration of 0 is infinite: straight to the end (and no 0 / 0 when time stands still).
    if (duration <= 0) {
        animation.SetNormalisedTime(context.playBackwards ? 0.0f : 1.0f);
        return;
    }
    float step = Engine::Time::smoothDeltaTime() * Engine::Time::timeScale() / duration;
    if (context.playBackwards) step = -step;
    animation.SetNormalisedTime(Engine::Mathf::Clamp01(current + step));
}

}  // namespace TarvoGames::UI
