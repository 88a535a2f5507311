#pragma once
#include <cstdint>
#include <string>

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
    // Writes everything mixed from now on, as the device would play it, into a WAV file (16-bit stereo at
    // 48 kHz); headless runs mix exactly a frame's time of sound each frame, so the file lasts as long as the
    // run's game frames. False, with why in error, when the file cannot be started.
    static bool StartRecording(const std::string& path, std::string& error);
    // Finishes the recording and puts the file in place; true when there was none. The frame loop's reset
    // drops an unfinished one.
    static bool StopRecording(std::string& error);
    // Footage capture: each frame then mixes exactly its unscaled frame time of sound, as headless runs do,
    // whatever the device asks (the device gets what it has room for), and hands the mix, limited to full
    // scale, to tap (interleaved stereo at 48 kHz). nullptr ends it. The frame loop's reset ends it too.
    using Tap = void (*)(const float* interleaved, int frames, void* user);
    static void SetCaptureTap(Tap tap, void* user);
    // The driver of the open sound device; "" when none is open (headless runs).
    static const char* deviceDriver();
    // AudioListener, AudioSource and the enumerations they use. After the core's types.
    static void RegisterTypes(TypeRegistry& registry);
};

}  // namespace Engine
