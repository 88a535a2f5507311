#pragma once
#include <cstdint>
#include <span>

#include "engine/audio/FFTWindow.h"

namespace Engine {

// What the game plays: the last frames of the final mix, as the device gets them (after the listener's
// volume and the device's mute, so a muted device reads as silence), and their spectrum. Channel 0 is
// left, 1 right. Before anything has been mixed the history is silence. Main thread only.
class AudioOutput {
public:
    static constexpr int sampleRate = 48000;
    static constexpr int channels = 2;
    // Frames of history kept: enough for the largest spectrum (2 * 8192 samples).
    static constexpr int historyFrames = 16384;

    // The most recent samples.size() samples of a channel, oldest first (the last entry is the newest).
    // A size above historyFrames or a channel other than 0 and 1 is reported once and gives zeros; false then.
    static bool GetOutputData(std::span<float> samples, int channel);
    static bool GetOutputData(float* samples, int count, int channel);

    // spectrum.size() magnitudes of the windowed FFT of the most recent 2 * size samples of a channel;
    // bin k is centred on k * 48000 / (2 * size) Hz and holds an amplitude (a full-scale sine centred on
    // a bin reads 1 there). The size must be a power of two from 64 to 8192: any other size, or a bad
    // channel, is reported once and gives zeros; false then. Allocates only on the first use of a size.
    static bool GetSpectrumData(std::span<float> spectrum, int channel, FFTWindow window);
    static bool GetSpectrumData(float* spectrum, int count, int channel, FFTWindow window);

    // Frames appended since the start of the run.
    static int64_t framesWritten();

    // Engine internals: the mixer appends interleaved stereo frames; Clear forgets the history.
    static void Write(const float* interleaved, int frames);
    static void Clear();
};

}  // namespace Engine
