#pragma once
#include <cstdint>

namespace Engine {

// Frame and physics time, in seconds. Scaled time stops at time scale 0; unscaled time does not.
class Time {
public:
    // Scaled; inside FixedUpdate and the physics step it is the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    // A running average of the unscaled frame time.
    static float smoothDeltaTime();
    // Scaled time since start.
    static double time();
    static double unscaledTime();
    // Time since start that no time scale affects (the sum of unscaled frame times, clamping aside).
    static double realtimeSinceStartup();
    static double fixedTime();
    static float fixedDeltaTime() { return 0.02f; }
    // A frame time above this is clamped to it.
    static float maximumDeltaTime() { return 1.0f / 3.0f; }
    // One frame simulates at most this much fixed-step time (five steps); what is due beyond it is dropped,
    // so a frame heavier than its steps slows the game instead of spiralling into ever more steps.
    static float maximumFixedTimePerFrame() { return 0.1f; }
    static float timeScale();
    // Negative values are taken as 0.
    static void SetTimeScale(float scale);
    // Frames begun since start; the first frame is 1.
    static int64_t frameCount();
    static bool inFixedStep();
};

}  // namespace Engine
