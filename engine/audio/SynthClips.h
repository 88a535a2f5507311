#pragma once
#include "engine/audio/AudioClip.h"

namespace Engine {

// Clips made in code for tests, tuning and benchmarks. The game's own sounds are the game's: it makes them
// and registers them by name (AudioClip::Register).
class SynthClips {
public:
    // A pure tone, not cached.
    static AudioClipPtr Sine(float frequency, float amplitude, float seconds);
};

}  // namespace Engine
