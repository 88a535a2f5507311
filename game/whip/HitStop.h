#pragma once
#include "engine/core/Behaviour.h"

// The time feel of hits: Freeze stops the game for a moment (time scale 0 for freezeSeconds of real time),
// SlowMotion plays it at slowMotionScale for slowMotionSeconds of real time. Both hand back the time scale
// that was set before the first of them began, also when the object is disabled or destroyed mid-effect, so
// a scene change never leaves the game frozen. Scene data calls them (a slap event, a level's last kill).
class HitStop : public Engine::Behaviour {
public:
    // Seconds of real time.
    float freezeSeconds = 0.06f;
    float slowMotionSeconds = 0.5f;
    // Fraction of the time scale while in slow motion, 0..1.
    float slowMotionScale = 0.3f;

    void Freeze();
    void SlowMotion();
    // Whether an effect holds the time scale now.
    bool holding() const { return holding_; }

    void Update() override;
    void OnDisable() override;

private:
    void Begin();
    void Apply();
    void Release();
    bool holding_ = false;
    float baseScale_ = 1.0f;
    double freezeUntil_ = 0, slowUntil_ = 0;
};
