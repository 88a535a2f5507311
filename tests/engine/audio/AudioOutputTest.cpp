/*
 * Plays known clips in an AudioWorld and reads the mix back through GetOutputData and
 * GetSpectrumData, as samples and as strengths per frequency. Buffers are filled beforehand with a
 * value that cannot be a right answer, so zeros found afterwards must have been written by the
 * call. AudioOutput keeps one static history of 16384 frames, to which an ordinary step adds 800.
 */
#include "engine/audio/AudioOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/SynthClips.h"
#include "tests/engine/audio/AudioWorld.h"
#include "tests/support/AllocationCounter.h"

namespace Engine {
namespace {

using Testing::AudioWorld;

// A new window has to be added here by hand to be covered by the tests that loop over this list.
constexpr FFTWindow kWindows[] = {FFTWindow::Rectangular, FFTWindow::Triangle, FFTWindow::Hamming,
                                  FFTWindow::Hanning, FFTWindow::Blackman, FFTWindow::BlackmanHarris};

TEST(AudioOutputTest, SilenceGivesZeros) {
    AudioWorld world;
    world.Step(30);
    for (int channel : {0, 1}) {
        for (float s : AudioWorld::Latest(4096, channel)) ASSERT_EQ(s, 0.0f);
        for (FFTWindow window : kWindows) {
            std::vector<float> spectrum(512, -1.0f);
            ASSERT_TRUE(AudioOutput::GetSpectrumData(spectrum, channel, window));
            for (float m : spectrum) ASSERT_EQ(m, 0.0f);
        }
    }
}

TEST(AudioOutputTest, OutputDataIsTheLatestSamplesOldestFirst) {
    AudioWorld world;
    // A ramp differs from sample to sample, so a block read from the wrong place or in the wrong
    // order would show. It is long enough for the two steps, which use 1600 of its 4000 frames.
    auto clip = Testing::RampClip(4000, 2);
    world.AddSource(clip)->Play();
    world.Step();
    auto left = AudioWorld::Latest(800, 0);
    for (int i = 0; i < 800; ++i) ASSERT_EQ(left[static_cast<size_t>(i)], clip->Sample(i, 0)) << i;

    world.Step();
    left = AudioWorld::Latest(800, 0);
    auto right = AudioWorld::Latest(1600, 1);
    // The latest 800 are now the second step's, while the 1600 read from the right channel span
    // both steps and show that the blocks join without a gap.
    for (int i = 0; i < 800; ++i) ASSERT_EQ(left[static_cast<size_t>(i)], clip->Sample(800 + i, 0)) << i;
    for (int i = 0; i < 1600; ++i) ASSERT_EQ(right[static_cast<size_t>(i)], clip->Sample(i, 1)) << i;

    // Before the run began the history is silence.
    auto all = AudioWorld::Latest(2000, 0);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(all[static_cast<size_t>(i)], 0.0f);
    EXPECT_EQ(all[400], 0.0f);
    EXPECT_EQ(all[1999], clip->Sample(1599, 0));
    EXPECT_EQ(AudioOutput::framesWritten(), 1600);
}

TEST(AudioOutputTest, SpectrumOfAPlayedSinePeaksInItsBinUnderEveryWindow) {
    AudioWorld world;
    // A bin is 48000 / 1024 = 46.875 Hz wide, and 1234 / 46.875 is about 26.3, so the nearest bin
    // is 26.
    const float hz = 1234.0f;  // bin 26.3 at 512 bins of 46.875 Hz
    world.AddSource(SynthClips::Sine(hz, 0.5f, 2.0f))->Play();
    // 30 steps are half a second, so the sine of two seconds is still playing and fills all the
    // samples a spectrum of 512 bins looks at.
    world.Step(30);
    for (FFTWindow window : kWindows)
        for (int channel : {0, 1}) {
            SCOPED_TRACE(std::string(FFTWindowName(window)) + " channel " + std::to_string(channel));
            std::vector<float> spectrum(512);
            ASSERT_TRUE(AudioOutput::GetSpectrumData(spectrum, channel, window));
            auto peak = std::max_element(spectrum.begin(), spectrum.end());
            EXPECT_EQ(peak - spectrum.begin(), 26);
            EXPECT_GT(*peak, 0.3f);
            // Bin 200 is near 9375 Hz, far from the tone. Even the rectangular window, which
            // spreads a tone the widest, must leave less than a twentieth of the peak there.
            EXPECT_LT(spectrum[200], *peak * 0.05f);
        }
}

TEST(AudioOutputTest, ABadSpectrumSizeIsReportedOnceAndGivesZeros) {
    AudioWorld world;
    world.AddSource(SynthClips::Sine(1000.0f, 0.5f, 1.0f))->Play();
    world.Step(20);
    // 1, 32 and 16384 are powers of two, so these are refused for being too small or too large.
    for (int size : {0, 1, 32, 100, 1000, 16384}) {
        SCOPED_TRACE(size);
        std::vector<float> spectrum(static_cast<size_t>(size), 7.0f);
        EXPECT_FALSE(AudioOutput::GetSpectrumData(spectrum, 0, FFTWindow::Blackman));
        // The same size is asked for twice, and the count below allows one line for both.
        EXPECT_FALSE(AudioOutput::GetSpectrumData(spectrum, 0, FFTWindow::Blackman));
        for (float m : spectrum) ASSERT_EQ(m, 0.0f);
        EXPECT_EQ(world.CountLines("[error] GetSpectrumData: size " + std::to_string(size) + " is not a power of two"),
                  1);
    }
    // A span cannot have a negative size, so this uses the form that takes a pointer and a count.
    float four[4] = {7, 7, 7, 7};
    EXPECT_FALSE(AudioOutput::GetSpectrumData(four, -4, 0, FFTWindow::Hanning));
    EXPECT_TRUE(world.HasLine("size -4 is not a power of two"));
    EXPECT_EQ(four[0], 7.0f) << "a negative count names no samples to fill";
}

TEST(AudioOutputTest, BadChannelsAndOverlongReadsAreReportedAndGiveZeros) {
    AudioWorld world;
    // The clip is not silent, so zeros read below come from the refusal and not from the mix.
    world.AddSource(Testing::ConstantClip(48000, 0.5f))->Play();
    world.Step(2);
    std::vector<float> samples(256, 7.0f);
    // The channels are 0 and 1, so 2 here and -1 below are the nearest wrong ones on either side.
    EXPECT_FALSE(AudioOutput::GetOutputData(samples, 2));
    for (float s : samples) ASSERT_EQ(s, 0.0f);
    EXPECT_TRUE(world.HasLine("[error] GetOutputData: channel 2 does not exist"));
    std::vector<float> spectrum(256, 7.0f);
    EXPECT_FALSE(AudioOutput::GetSpectrumData(spectrum, -1, FFTWindow::Blackman));
    for (float m : spectrum) ASSERT_EQ(m, 0.0f);
    EXPECT_TRUE(world.HasLine("[error] GetSpectrumData: channel -1 does not exist"));

    // One sample more than the history holds, 16384 + 1, which is the 16385 in the message.
    std::vector<float> tooMany(AudioOutput::historyFrames + 1, 7.0f);
    EXPECT_FALSE(AudioOutput::GetOutputData(tooMany, 0));
    EXPECT_EQ(*std::max_element(tooMany.begin(), tooMany.end()), 0.0f);
    EXPECT_TRUE(world.HasLine("[error] GetOutputData: 16385 samples asked for"));
}

TEST(AudioOutputTest, ReadingEveryFrameAllocatesNothing) {
    AudioWorld world;
    world.AddSource(SynthClips::Sine(440.0f, 0.5f, 2.0f))->Play();
    world.Step(3);
    // Sized for the largest read, and smaller spectra use the front of the same buffer, so the
    // reads need no memory from the test itself.
    std::vector<float> samples(8192), spectrum(8192);
    auto readAll = [&] {
        // The largest size, 8192 bins, takes 16384 samples, the whole of the history.
        for (int size : {64, 512, 8192})
            for (FFTWindow window : kWindows)
                AudioOutput::GetSpectrumData(std::span<float>(spectrum.data(), static_cast<size_t>(size)), 0, window);
        AudioOutput::GetOutputData(samples, 1);
    };
    readAll();  // the first use of a size makes its transform
    // If the counting operator new were not in place, the count would be 0 whatever the reads did.
    ASSERT_TRUE(AllocationCounter::IsInstalled());
    AllocationScope counter;
    for (int i = 0; i < 10; ++i) readAll();
    EXPECT_EQ(counter.allocations(), 0);
}

}  // namespace
}  // namespace Engine
