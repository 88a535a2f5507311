#pragma once
#include <cstdint>

namespace Engine {

class TypeRegistry;

// Runs the mixer from the frame loop, at the end of every frame, so that what a frame starts is heard from
// that frame's mix. Headless runs open no device and mix exactly unscaledDeltaTime * 48000 frames a frame
// (the fraction carried), so the same frames give the same samples; windowed runs mix what keeps the sound
// device's queue full. Time scale does not slow sounds down.
class AudioModule {
public:
    // Adds the frame and reset hooks; later calls do nothing.
    static void Install();
    static bool installed();
    // Frames mixed since the start of the run.
    static int64_t framesMixed();
    // The driver of the open sound device; "" when none is open (headless runs).
    static const char* deviceDriver();
    // AudioListener, AudioSource and the enumerations they use. After the core's types.
    static void RegisterTypes(TypeRegistry& registry);
};

}  // namespace Engine
