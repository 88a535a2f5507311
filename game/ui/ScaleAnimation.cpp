/*
 * Evaluates three curves at one shared time and writes the results as the local scale. Initialize
 * must come first, as it sets both the transform and the duration.
 */
#include "game/ui/ScaleAnimation.h"

#include <algorithm>

#include "game/ui/AnimationManager.h"

namespace TarvoGames::UI {

namespace {
float EndOf(const Engine::AnimationCurve& c) { return c.keyCount() < 2 ? 0.0f : c.lastTime(); }
}  // namespace

void ScaleAnimation::Initialize(AnimationManager& manager) {
    root = &manager.transform();
    // Curves ending at 0.3, 0.5 and 0.4 seconds give 0.5, so the shorter ones are also evaluated
    // past their last key.
    duration = std::max({EndOf(XScale), EndOf(YScale), EndOf(ZScale)});
}

bool ScaleAnimation::IsValid() const {
    return root && XScale.keyCount() >= 2 && YScale.keyCount() >= 2 && ZScale.keyCount() >= 2;
}

void ScaleAnimation::SetNormalisedTime(float t) {
    normalizedTime = t;
    Engine::Transform* r = root.get();
    if (!r) return;
    float s = duration * t;
    r->SetLocalScale({XScale.Evaluate(s), YScale.Evaluate(s), ZScale.Evaluate(s)});
}

}  // namespace TarvoGames::UI
