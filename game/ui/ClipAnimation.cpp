/*
 * Samples a clip onto the manager's object and keeps the normalised time itself.
 */
#include "game/ui/ClipAnimation.h"

#include "engine/animation/AnimationClip.h"
#include "game/ui/AnimationManager.h"

namespace TarvoGames::UI {

void ClipAnimation::Initialize(AnimationManager& m) { manager = &m; }

bool ClipAnimation::IsValid() const { return animationClip && manager; }

float ClipAnimation::Duration() const { return animationClip ? animationClip->length() / speed : 0.0f; }

void ClipAnimation::SetNormalisedTime(float t) {
    // Stored before the checks, so the time still advances while an inactive manager cannot be
    // posed.
    _normalizedTime = t;
    AnimationManager* m = manager.get();
    if (!animationClip || !m || !m->isActiveAndEnabled()) return;
    // With playBackward, time 0.25 of a 2 second clip samples it at 1.5.
    Engine::Sample(*animationClip, m->sceneObject(), (playBackward ? 1 - t : t) * animationClip->length());
}

}  // namespace TarvoGames::UI
