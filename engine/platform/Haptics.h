#pragma once

namespace Engine {

// The phone's vibrator. Desktop and headless builds have none: each impact is counted and logged as
// "[haptic] light impact", so tests and scripted runs can see it.
class Haptics {
public:
    // A short, light tap (a slap landing).
    static void LightImpact();
    // Light impacts since the run began (FrameLoop::Reset clears it) or the last Reset.
    static int lightImpactCount();
    static void Reset();
};

}  // namespace Engine
