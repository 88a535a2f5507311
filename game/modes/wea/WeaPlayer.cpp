/*
 * Moves the player by tweening the position of the SplinePositioner that Awake caches.
 */
#include "game/modes/wea/WeaPlayer.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/modes/wea/WeaLevelStep.h"
#include "game/whip/ConfigurationError.h"

using namespace Engine;

void WeaPlayer::Awake() { _splinePositioner = GetComponent<SplinePositioner>(); }

void WeaPlayer::GoTo(float splinePosition, std::function<void()> onArrived) {
    SplinePositioner* positioner = _splinePositioner.get();
    // Without a positioner the call reports the problem and returns, and onArrived does not run.
    if (!positioner) {
        ConfigurationError::Report(*this, "WeaPlayer", "has no SplinePositioner on its object", reported_, 1);
        return;
    }
    // Both tween callbacks check this Ref on each call, so they tolerate a positioner that has
    // gone away. The duration is fixed: 0.2 to 0.3 takes as long as 0.2 to 0.9.
    Ref<SplinePositioner> target(positioner);
    TweenHandle travel = Tweens::To(
        [target] { return target ? target->position : 0.0; },
        [target](double p) {
            if (SplinePositioner* s = target.get()) s->SetPosition(p);
        },
        static_cast<double>(splinePosition), 1.0f);
    travel.SetLink(positioner);
    if (onArrived) travel.OnComplete(std::move(onArrived));
}

void WeaPlayer::NextLevelStep(WeaLevelStep& step, std::function<void()> onArrived) {
    GoTo(step.SplinePosition(), std::move(onArrived));
}
