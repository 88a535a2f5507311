/*
 * Checks the spectrum analysis with tones, constants and silence whose results can be worked out
 * by hand. Sine builds a tone at 48 kHz, Spectrum analyzes it and Peak finds the strongest bin.
 * Bin k stands for k * 48000 / (2 * bins) Hz, which ties the frequencies in the tests to the bins
 * they expect.
 */
#include "engine/audio/FrequencyAnalyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Engine {
namespace {

constexpr FFTWindow kWindows[] = {FFTWindow::Rectangular, FFTWindow::Triangle, FFTWindow::Hamming,
                                  FFTWindow::Hanning, FFTWindow::Blackman, FFTWindow::BlackmanHarris};

std::vector<float> Sine(int samples, double hz, double amplitude) {
    std::vector<float> s(static_cast<size_t>(samples));
    for (int n = 0; n < samples; ++n)
        s[static_cast<size_t>(n)] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * n / 48000.0));
    return s;
}

// The samples must hold at least 2 * bins values, as the callers arrange. Bins start at -1, which
// no magnitude can be, so one left unwritten stands out.
std::vector<float> Spectrum(const std::vector<float>& samples, int bins, FFTWindow window) {
    std::vector<float> out(static_cast<size_t>(bins), -1.0f);
    FrequencyAnalyzer::Analyze(samples.data(), bins, window, out.data());
    return out;
}

int Peak(const std::vector<float>& spectrum) {
    return static_cast<int>(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
}

TEST(FrequencyAnalyzerTest, SinePeaksInTheBinOfItsFrequencyUnderEveryWindow) {
    for (FFTWindow window : kWindows)
        for (int bins : {64, 512, 8192})
            for (double hz : {1000.0, 5000.3, 15000.0}) {
                SCOPED_TRACE(std::string(FFTWindowName(window)) + " bins " + std::to_string(bins) + " at " +
                             std::to_string(hz) + " Hz");
                // With 64 bins, 1000 Hz falls at 2.67 and so peaks in bin 3; with 8192 bins, 15000
                // Hz is exactly bin 5120.
                int expected = static_cast<int>(std::lround(hz * 2 * bins / 48000.0));
                EXPECT_EQ(Peak(Spectrum(Sine(2 * bins, hz, 0.8), bins, window)), expected);
            }
}

TEST(FrequencyAnalyzerTest, MagnitudesAreAmplitudes) {
    // 32 bins up at 512 bins is 1500 Hz, exactly on a bin's centre.
    for (FFTWindow window : kWindows) {
        SCOPED_TRACE(FFTWindowName(window));
        auto spectrum = Spectrum(Sine(1024, 1500.0, 0.5), 512, window);
        EXPECT_NEAR(spectrum[32], 0.5f, 0.005f);
        // A constant lies wholly in bin 0, while a sine is split between a positive and a negative
        // frequency. Both must still read as their amplitude, so bin 0 can't be scaled like the
        // others.
        std::vector<float> dc(1024, 0.25f);
        EXPECT_NEAR(Spectrum(dc, 512, window)[0], 0.25f, 0.001f);
    }
}

TEST(FrequencyAnalyzerTest, TaperedWindowsLeakFarLessThanTheRectangle) {
    // A tone between bins (21.33) leaks into far bins unless the window tapers.
    auto leakage = [](FFTWindow window) { return Spectrum(Sine(1024, 1000.0, 1.0), 512, window)[61]; };
    // Bin 61 is about 40 bins above the tone, so what it holds is leakage.
    const float rectangle = leakage(FFTWindow::Rectangular);
    EXPECT_GT(rectangle, 0.003f);
    EXPECT_LT(leakage(FFTWindow::Triangle) * 10, rectangle);
    for (FFTWindow window : {FFTWindow::Hanning, FFTWindow::Blackman, FFTWindow::BlackmanHarris}) {
        SCOPED_TRACE(FFTWindowName(window));
        EXPECT_LT(leakage(window) * 100, rectangle);
    }
}

TEST(FrequencyAnalyzerTest, SilenceGivesZeros) {
    std::vector<float> silence(2048, 0.0f);
    for (FFTWindow window : kWindows)
        for (float m : Spectrum(silence, 1024, window)) ASSERT_EQ(m, 0.0f);
}

TEST(FrequencyAnalyzerTest, AcceptsPowersOfTwoFrom64To8192Only) {
    for (int bins : {64, 128, 256, 512, 1024, 2048, 4096, 8192}) EXPECT_TRUE(FrequencyAnalyzer::IsValidSize(bins));
    // 100 and 768 are within the range but not powers of two; 32 and 16384 are powers of two just
    // outside it.
    for (int bins : {-64, 0, 1, 32, 63, 65, 100, 768, 16384}) EXPECT_FALSE(FrequencyAnalyzer::IsValidSize(bins)) << bins;
}

}  // namespace
}  // namespace Engine
