/*
 * Builds a mono sine clip sample by sample, making a new clip on every call.
 */
#include "engine/audio/SynthClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace Engine {

AudioClipPtr SynthClips::Sine(float frequency, float amplitude, float seconds) {
    constexpr double kRate = AudioClip::frequency;
    // At least one frame is made, so a duration of zero still gives a clip with a sample in it.
    const int64_t frames = std::max<int64_t>(1, static_cast<int64_t>(std::llround(seconds * kRate)));
    std::vector<float> s(static_cast<size_t>(frames));
    // The phase comes from the index in double each time, so no rounding error builds up over a
    // long tone.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / kRate));
    return std::make_shared<const AudioClip>("Sine", 1, std::move(s));
}

}  // namespace Engine
