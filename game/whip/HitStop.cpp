/*
 * Runs both effects from real-time deadlines, which still come due at time scale 0; Freeze and
 * SlowMotion set them, and Update re-applies the scale until both have passed.
 */
#include "game/whip/HitStop.h"

#include <algorithm>

#include "engine/core/Time.h"

using Engine::Time;

void HitStop::Begin() {
    // An effect started during another must not take the altered scale as the base.
    if (holding_) return;
    holding_ = true;
    baseScale_ = Time::timeScale();
}

void HitStop::Freeze() {
    if (!isActiveAndEnabled()) return;
    Begin();
    freezeUntil_ = std::max(freezeUntil_, Time::realtimeSinceStartup() + freezeSeconds);
    Apply();
}

void HitStop::SlowMotion() {
    if (!isActiveAndEnabled()) return;
    Begin();
    slowUntil_ = std::max(slowUntil_, Time::realtimeSinceStartup() + slowMotionSeconds);
    Apply();
}

void HitStop::Apply() {
    if (!holding_) return;
    const double now = Time::realtimeSinceStartup();
    // The freeze wins while both run: begun together with the defaults, they give scale 0 for 0.06
    // s, then 0.3 of the base until 0.5 s.
    if (now < freezeUntil_) Time::SetTimeScale(0);
    else if (now < slowUntil_) Time::SetTimeScale(baseScale_ * std::clamp(slowMotionScale, 0.0f, 1.0f));
    else Release();
}

void HitStop::Release() {
    if (!holding_) return;
    holding_ = false;
    freezeUntil_ = slowUntil_ = 0;
    Time::SetTimeScale(baseScale_);
}

void HitStop::Update() { Apply(); }

void HitStop::OnDisable() { Release(); }
