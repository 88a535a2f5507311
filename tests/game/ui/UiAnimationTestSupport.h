#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/SceneObject.h"
#include "game/ui/AnimationManager.h"
#include "game/ui/ScaleAnimation.h"

namespace TarvoGames::UI::Testing {

// A manager on object with that animation, created (woken) at once when the object is active.
inline AnimationManager* AddManager(Engine::SceneObject& object, std::unique_ptr<IAnimation> animation,
                                    float startNormalisedTime = 0, bool playAtStart = false) {
    auto m = std::make_unique<AnimationManager>();
    m->animationType = std::move(animation);
    m->startNormalisedTime = startNormalisedTime;
    m->playAtStart = playAtStart;
    AnimationManager* raw = m.get();
    object.AddComponent(std::move(m));
    return raw;
}

// Scales from 1 to 2 over seconds on every axis, so the scale reads back the time.
inline std::unique_ptr<ScaleAnimation> Grow(float seconds) {
    auto s = std::make_unique<ScaleAnimation>();
    s->XScale = s->YScale = s->ZScale = Engine::AnimationCurve::Linear(0, 1, seconds, 2);
    return s;
}

}  // namespace TarvoGames::UI::Testing
