#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

// Reads WAV images: RIFF/WAVE with 16-bit PCM or 32-bit float samples (also in the extensible form),
// mono or stereo, at any rate; clips come out at the mixer's rate.
class WavFile {
public:
    // The clip of a whole WAV image, or nullptr with what is wrong in error (the caller names the place).
    static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string name, std::string& error);

    // Interleaved frames of fromRate turned into frames of toRate by a windowed-sinc filter, which also
    // keeps a lowered rate free of aliasing. The same rate returns the input as it is.
    static std::vector<float> Resample(const std::vector<float>& interleaved, int channels, int fromRate,
                                       int toRate);
};

}  // namespace Engine
