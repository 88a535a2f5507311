/*
 * Runs child managers on a common clock: the group's time becomes seconds of the longest child,
 * and those become each child's own time. Durations are read afresh on every call.
 */
#include "game/ui/MultiAnimation.h"

#include "engine/math/Mathf.h"
#include "game/ui/AnimationManager.h"

namespace TarvoGames::UI {

void MultiAnimation::Initialize(AnimationManager& manager) { owner_ = &manager; }

bool MultiAnimation::IsValid() const {
    for (const auto& a : animations)
        if (a) return true;
    return false;
}

float MultiAnimation::Duration() const {
    // The first child of the greatest duration is the longest.
    float longest = 0;
    for (const auto& a : animations)
        if (AnimationManager* m = a.get(); m && m != owner_.get() && m->Duration() > longest) longest = m->Duration();
    return longest;
}

void MultiAnimation::SetNormalisedTime(float t) {
    normalizedTime = t;
    float whole = Duration();
    for (const auto& a : animations) {
        AnimationManager* m = a.get();
        if (!m || m == owner_.get()) continue;
        float d = m->Duration();
        // With a longest child of 2 seconds, time 0.25 is 0.5 seconds, which puts a 1 second child
        // at 0.5. A child of duration 0 has nothing to divide by and takes the group's time.
        m->SetNormalisedTime(d > 0 ? Engine::Mathf::Clamp01(t * whole / d) : Engine::Mathf::Clamp01(t));
    }
}

}  // namespace TarvoGames::UI
