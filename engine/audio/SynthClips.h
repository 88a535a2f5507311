#pragma once
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Engine {

// The game's sounds, made in code: short, soft-edged and the same samples on every run. Each is made on
// first use and kept for the process.
class SynthClips {
public:
    // A swish rising into a sharp crack (0.35 s, mono).
    static AudioClipPtr WhipCrack();
    // A dull thump with a smack on top (0.2 s, mono).
    static AudioClipPtr Slap();
    // A rumbling burst with a falling boom (1.4 s, mono).
    static AudioClipPtr Explosion();
    // Two bright rising notes (0.3 s, mono).
    static AudioClipPtr PickUp();
    // A rising arpeggio ending on a chord (1.6 s, mono).
    static AudioClipPtr WinJingle();
    // A quiet four-chord loop of soft pads, bass and plucks; loops without a seam (8 s, stereo).
    static AudioClipPtr MusicLoop();

    // One of the above by its name ("WhipCrack", "MusicLoop", ...), or nullptr.
    static AudioClipPtr Find(std::string_view name);

    // A pure tone, not cached (tests and tuning).
    static AudioClipPtr Sine(float frequency, float amplitude, float seconds);
};

}  // namespace Engine
