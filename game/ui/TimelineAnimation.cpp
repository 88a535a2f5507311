/*
 * Drives a timeline director by hand: Initialize finds or adds one and stops it, and each new
 * normalised time is then written to it in seconds and evaluated at once. Reading goes the other
 * way, from the director's time, so the stored number counts only without a director of positive
 * duration.
 */
#include "game/ui/TimelineAnimation.h"

#include "engine/animation/TimelineDirector.h"
#include "engine/core/SceneObject.h"
#include "game/ui/AnimationManager.h"

namespace TarvoGames::UI {

void TimelineAnimation::Initialize(AnimationManager& manager) {
    Engine::TimelineDirector* d = playableDirector.get();
    if (!d) d = manager.GetComponent<Engine::TimelineDirector>();
    if (!d) d = manager.sceneObject().AddComponent<Engine::TimelineDirector>();
    // Leaves the manager's play as what moves the timeline, through SetNormalisedTime.
    d->timeUpdateMode = Engine::DirectorUpdateMode::Manual;
    d->playOnAwake = false;
    d->Stop();
    playableDirector = d;
}

bool TimelineAnimation::IsValid() const {
    Engine::TimelineDirector* d = playableDirector.get();
    return d && d->duration() != 0;
}

float TimelineAnimation::Duration() const {
    Engine::TimelineDirector* d = playableDirector.get();
    return d ? static_cast<float>(d->duration()) : 0.0f;
}

float TimelineAnimation::NormalisedTime() const {
    Engine::TimelineDirector* d = playableDirector.get();
    if (!d || d->duration() <= 0) return _normalizedTime;
    return static_cast<float>(d->time() / d->duration());
}

void TimelineAnimation::SetNormalisedTime(float t) {
    _normalizedTime = t;
    Engine::TimelineDirector* d = playableDirector.get();
    if (!d) return;
    // Time 0.5 of a 4 second timeline sets the director to 2.
    d->SetTime(t * d->duration());
    d->Evaluate();
}

}  // namespace TarvoGames::UI
