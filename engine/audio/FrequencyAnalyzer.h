#pragma once
#include "engine/audio/FFTWindow.h"

namespace Engine {

// The magnitude spectrum of a block of samples through a windowed real FFT. The transform and the window
// table of a size are made on its first use and kept for the process, so analysing every frame allocates
// nothing after that. Main thread only.
class FrequencyAnalyzer {
public:
    static constexpr int minBins = 64;
    static constexpr int maxBins = 8192;

    // A power of two from 64 to 8192.
    static bool IsValidSize(int bins);

    // Writes `bins` magnitudes from 2 * bins samples (oldest first). Bin k is centred on
    // k * sampleRate / (2 * bins) Hz. Magnitudes are amplitudes: a sine of amplitude A centred on a bin
    // reads A in that bin under every window (the window's gain is divided out). The size must be valid.
    static void Analyze(const float* samples, int bins, FFTWindow window, float* magnitudes);

    // Weight of sample n of a block of `length` samples (periodic form, as spectral analysis wants).
    static float WindowWeight(FFTWindow window, int n, int length);
};

}  // namespace Engine
