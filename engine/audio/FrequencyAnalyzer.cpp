/*
 * Turns a block of samples into amplitudes per frequency bin: weight by a window, run a real FFT,
 * then scale the magnitudes. Each of the eight sizes has one lazily built Plan that holds the
 * transform, its scratch buffers and a weight table per window. Analyze fetches the plan, then the
 * table, and overwrites the plan's buffers on every call, so nothing in them carries over between
 * calls.
 */
#include "engine/audio/FrequencyAnalyzer.h"

#include <array>
#include <cassert>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/math/Mathf.h"
#include "kiss_fftr.h"

namespace Engine {

const char* FFTWindowName(FFTWindow window) {
    switch (window) {
        case FFTWindow::Rectangular: return "Rectangular";
        case FFTWindow::Triangle: return "Triangle";
        case FFTWindow::Hamming: return "Hamming";
        case FFTWindow::Hanning: return "Hanning";
        case FFTWindow::Blackman: return "Blackman";
        case FFTWindow::BlackmanHarris: return "BlackmanHarris";
    }
    return "?";
}

namespace {

constexpr int kSizeCount = 8;  // 64, 128, ... 8192

struct WindowTable {
    std::vector<float> weights;
    float gain = 0;  // sum of the weights
};

// Everything one size needs; made once, kept for the process.
struct Plan {
    kiss_fftr_cfg cfg = nullptr;
    std::vector<float> input;
    std::vector<kiss_fft_cpx> output;
    std::array<WindowTable, FFTWindowCount> windows;

    // The check covers a plan destroyed before its transform was allocated.
    ~Plan() {
        if (cfg) kiss_fftr_free(cfg);
    }
};

std::array<std::unique_ptr<Plan>, kSizeCount>& Plans() {
    static std::array<std::unique_ptr<Plan>, kSizeCount> plans;
    return plans;
}

// Counts the doublings from minBins to bins: 64 gives 0, 1024 gives 4, 8192 gives 7. Only sizes
// that pass IsValidSize stay inside the array of kSizeCount slots.
int SizeIndex(int bins) {
    int index = 0;
    for (int b = FrequencyAnalyzer::minBins; b < bins; b <<= 1) ++index;
    return index;
}

Plan& PlanFor(int bins) {
    auto& slot = Plans()[static_cast<size_t>(SizeIndex(bins))];
    if (!slot) {
        auto plan = std::make_unique<Plan>();
        const int length = 2 * bins;
        plan->cfg = kiss_fftr_alloc(length, 0, nullptr, nullptr);
        assert(plan->cfg && "kiss_fftr_alloc failed");
        plan->input.resize(static_cast<size_t>(length));
        // A real transform of 2 * bins samples yields bins + 1 values, from DC up to and including
        // Nyquist. The buffer must hold them all, though Analyze reads only the first bins.
        plan->output.resize(static_cast<size_t>(bins + 1));
        slot = std::move(plan);
    }
    return *slot;
}

const WindowTable& TableFor(Plan& plan, FFTWindow window, int length) {
    WindowTable& table = plan.windows[static_cast<size_t>(window)];
    // Empty weights mark a table not built yet. The sum runs in double, since up to 16384 weights
    // are added.
    if (table.weights.empty()) {
        table.weights.resize(static_cast<size_t>(length));
        double gain = 0;
        for (int n = 0; n < length; ++n) {
            float w = FrequencyAnalyzer::WindowWeight(window, n, length);
            table.weights[static_cast<size_t>(n)] = w;
            gain += w;
        }
        table.gain = static_cast<float>(gain);
    }
    return table;
}

}  // namespace

bool FrequencyAnalyzer::IsValidSize(int bins) {
    return bins >= minBins && bins <= maxBins && Mathf::IsPowerOfTwo(bins);
}

float FrequencyAnalyzer::WindowWeight(FFTWindow window, int n, int length) {
    // Dividing by length, not length - 1, gives the periodic form: the peak falls exactly on n =
    // length / 2, where x is pi and Hanning gives 0.5 + 0.5 = 1.
    const double x = 2.0 * std::numbers::pi * n / length;
    switch (window) {
        case FFTWindow::Rectangular: return 1.0f;
        case FFTWindow::Triangle: {
            const double half = length / 2.0;
            return static_cast<float>(1.0 - std::fabs((n - half) / half));
        }
        case FFTWindow::Hamming: return static_cast<float>(0.54 - 0.46 * std::cos(x));
        case FFTWindow::Hanning: return static_cast<float>(0.5 - 0.5 * std::cos(x));
        case FFTWindow::Blackman:
            return static_cast<float>(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x));
        case FFTWindow::BlackmanHarris:
            return static_cast<float>(0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) -
                                      0.01168 * std::cos(3 * x));
    }
    return 1.0f;
}

void FrequencyAnalyzer::Analyze(const float* samples, int bins, FFTWindow window, float* magnitudes) {
    assert(IsValidSize(bins) && "FrequencyAnalyzer::Analyze: bins must be a power of two from 64 to 8192");
    assert(samples && magnitudes);
    Plan& plan = PlanFor(bins);
    const int length = 2 * bins;
    const WindowTable& table = TableFor(plan, window, length);
    for (int n = 0; n < length; ++n)
        plan.input[static_cast<size_t>(n)] = samples[n] * table.weights[static_cast<size_t>(n)];
    kiss_fftr(plan.cfg, plan.input.data(), plan.output.data());

    // A real sine splits its energy between bin k and its mirror, hence twice the gain above DC.
    const float dcScale = 1.0f / table.gain;
    // With 64 bins and Hanning, the 128 weights sum to 64. A full-scale sine centred on a bin
    // gives a raw magnitude of 32 there, and 32 * 2 / 64 = 1. DC has no mirror bin, so bin 0 uses
    // the single scale.
    const float scale = 2.0f / table.gain;
    for (int k = 0; k < bins; ++k) {
        const kiss_fft_cpx c = plan.output[static_cast<size_t>(k)];
        magnitudes[k] = std::sqrt(c.r * c.r + c.i * c.i) * (k == 0 ? dcScale : scale);
    }
}

}  // namespace Engine
