/*
 * Decodes WAV images built in memory and compares the resulting clips, or the error texts, with
 * known values. Good files cover the sample formats, extra chunks and sample rates; bad ones each
 * carry one defect and the message it should produce. Resampled clips can't be compared sample by
 * sample, so their length, level and strongest frequency are checked instead.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "engine/audio/FrequencyAnalyzer.h"
#include "tests/engine/audio/WavBytes.h"

namespace Engine {
namespace {

using Testing::WavBytes;

// Without errorOut a failed decode fails the test and prints the reason. With it the caller
// expects the failure, so the error is handed back and nothing is checked here.
AudioClipPtr Decode(const std::vector<uint8_t>& bytes, std::string* errorOut = nullptr) {
    std::string error;
    AudioClipPtr clip = WavFile::Decode(bytes, "clip", error);
    if (errorOut) *errorOut = error;
    else EXPECT_TRUE(clip) << error;
    return clip;
}

TEST(WavFileTest, Reads16BitPcmMono) {
    WavBytes w;
    w.Header();
    w.Fmt(1, 1, 48000, 16);
    w.Pcm16({0, 16384, -32768, 32767, -16384});
    auto clip = Decode(w.Finish());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frameCount(), 5);
    EXPECT_EQ(clip->name(), "clip");
    // Samples are divided by 32768, so -32768 gives exactly -1 while 32767 stays just short of 1.
    const float expected[] = {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f, -0.5f};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(clip->Sample(i, 0), expected[i]);
    EXPECT_EQ(clip->Sample(1, 1), 0.5f) << "a mono clip answers both channels";
}

TEST(WavFileTest, ReadsFloatStereoPlainAndExtensible) {
    const std::vector<float> samples = {0.25f, -0.25f, 1.5f, -0.75f};
    for (bool extensible : {false, true}) {
        SCOPED_TRACE(extensible ? "extensible" : "plain");
        WavBytes w;
        w.Header();
        if (extensible) w.ExtensibleFmt(3, 2, 48000, 32);
        else w.Fmt(3, 2, 48000, 32);
        w.Float32(samples);
        auto clip = Decode(w.Finish());
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), 2);
        ASSERT_EQ(clip->frameCount(), 2);
        EXPECT_EQ(clip->Sample(0, 0), 0.25f);
        EXPECT_EQ(clip->Sample(0, 1), -0.25f);
        // Float samples beyond 1 must come through unclamped.
        EXPECT_EQ(clip->Sample(1, 0), 1.5f);
        EXPECT_EQ(clip->Sample(1, 1), -0.75f);
    }
}

TEST(WavFileTest, SkipsOtherChunksWithTheirPadding) {
    WavBytes w;
    w.Header();
    w.Chunk("LIST", {1, 2, 3});  // odd size: one pad byte follows
    w.Fmt(1, 1, 48000, 16);
    // A chunk between 'fmt ' and 'data' has to be skipped as well. If the pad byte after LIST were
    // missed, every later tag would be read one byte off.
    w.Chunk("fact", {4, 0, 0, 0});
    w.Pcm16({100, -100});
    auto clip = Decode(w.Finish());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frameCount(), 2);
    EXPECT_EQ(clip->Sample(0, 0), 100.0f / 32768.0f);
}

// The amplitude is a fraction of full scale and must not exceed 1, or the values no longer fit 16
// bits. The sample count is cut to a whole number: 22050 Hz for 0.5 s gives 11025.
std::vector<int16_t> SinePcm(int rate, double hz, double seconds, double amplitude) {
    std::vector<int16_t> s(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(std::lround(32767 * amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
    return s;
}

// Measures the level of channel 0 over frames from up to but not including to. The range must not
// be empty, since its length is the divisor.
float Rms(const AudioClip& clip, int64_t from, int64_t to) {
    double sum = 0;
    for (int64_t i = from; i < to; ++i) sum += clip.Sample(i, 0) * clip.Sample(i, 0);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

TEST(WavFileTest, OtherRatesAreResampledKeepingPitchAndLevel) {
    for (int rate : {22050, 24000, 44100, 96000}) {
        SCOPED_TRACE(rate);
        WavBytes w;
        w.Header();
        w.Fmt(1, 1, static_cast<uint32_t>(rate), 16);
        w.Pcm16(SinePcm(rate, 1500.0, 0.5, 0.5));
        auto clip = Decode(w.Finish());
        ASSERT_TRUE(clip);
        // Half a second is 24000 frames at 48 kHz, whatever rate the file had.
        EXPECT_NEAR(static_cast<double>(clip->frameCount()), 24000.0, 1.0);
        // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. The first and last
        // 1000 or so frames are left out, so effects at the clip's ends don't count.
        EXPECT_NEAR(Rms(*clip, 1000, 23000), 0.5f / std::sqrt(2.0f), 0.005f);
        std::vector<float> spectrum(512);
        // Reads 1024 samples from 4000 on, well inside the clip. As the clip is mono, an index
        // into its data is also a frame number. 1500 * 1024 / 48000 gives bin 32.
        FrequencyAnalyzer::Analyze(clip->data().data() + 4000, 512, FFTWindow::BlackmanHarris, spectrum.data());
        EXPECT_EQ(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin(), 32) << "1500 Hz is bin 32";
    }
}

TEST(WavFileTest, LoweringTheRateRemovesWhatTheNewRateCannotHold) {
    WavBytes w;
    w.Header();
    w.Fmt(1, 1, 96000, 16);
    w.Pcm16(SinePcm(96000, 30000.0, 0.25, 0.5));  // above the 24 kHz a 48 kHz clip can hold
    auto clip = Decode(w.Finish());
    ASSERT_TRUE(clip);
    // Merely dropping every second sample would fold 30 kHz down to 18 kHz at nearly its full
    // level, an RMS of about 0.35. Staying under 0.01 therefore needs a filter before the rate is
    // lowered.
    EXPECT_LT(Rms(*clip, 500, clip->frameCount() - 500), 0.01f);
}

// A file with one defect: build writes it, and error is a part of the message it must produce, not
// the whole text.
struct BadCase {
    const char* what;
    std::function<void(WavBytes&)> build;
    const char* error;
};

TEST(WavFileTest, BadFilesSayWhatIsWrong) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Numbers in the messages follow from the layout. The 12-byte header and the 24-byte 'fmt '
    // chunk put 'data' at byte 36. Three 16-bit samples are 6 bytes, one and a half stereo frames
    // of 4. In the last case sample 1 is the second value, as counting starts at 0.
    const BadCase cases[] = {
        {"text", [](WavBytes& w) { w.Tag("hell"); w.Tag("o wo"); w.Tag("rld!"); }, "not a WAV file"},
        {"too short", [](WavBytes& w) { w.Tag("RIFF"); }, "not a WAV file"},
        {"no fmt", [](WavBytes& w) { w.Header(); w.Pcm16({1, 2}); }, "has no 'fmt ' chunk"},
        {"no data", [](WavBytes& w) { w.Header(); w.Fmt(1, 1, 48000, 16); }, "has no 'data' chunk"},
        {"8-bit", [](WavBytes& w) { w.Header(); w.Fmt(1, 1, 48000, 8); w.Chunk("data", {1, 2}); },
         "8-bit PCM samples are not supported (16-bit PCM and 32-bit float are)"},
        {"24-bit", [](WavBytes& w) { w.Header(); w.Fmt(1, 1, 48000, 24); w.Chunk("data", {1, 2, 3}); },
         "24-bit PCM samples are not supported"},
        {"a-law", [](WavBytes& w) { w.Header(); w.Fmt(6, 1, 8000, 8); w.Chunk("data", {1, 2}); }, "format code 6"},
        {"6 channels", [](WavBytes& w) { w.Header(); w.Fmt(1, 6, 48000, 16); w.Pcm16({1, 2, 3, 4, 5, 6}); },
         "has 6 channels (mono and stereo are supported)"},
        {"rate 0", [](WavBytes& w) { w.Header(); w.Fmt(1, 1, 0, 16); w.Pcm16({1}); }, "sample rate of 0 Hz"},
        {"block align", [](WavBytes& w) { w.Header(); w.Fmt(1, 2, 48000, 16, 2); w.Pcm16({1, 2}); },
         "block align 2 does not match 2 channels of 16 bits"},
        {"cut short", [](WavBytes& w) { w.Header(); w.Fmt(1, 1, 48000, 16); w.Chunk("data", {1, 2}, 400); },
         "the 'data' chunk at byte 36 runs past the end of the file (400 bytes declared, 2 there)"},
        {"half frame", [](WavBytes& w) { w.Header(); w.Fmt(1, 2, 48000, 16); w.Pcm16({1, 2, 3}); },
         "ends inside a frame of 4 bytes"},
        {"empty", [](WavBytes& w) { w.Header(); w.Fmt(1, 1, 48000, 16); w.Pcm16({}); }, "holds no samples"},
        {"nan", [nan](WavBytes& w) { w.Header(); w.Fmt(3, 1, 48000, 32); w.Float32({0.5f, nan}); },
         "sample 1 is not a finite number"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        WavBytes w;
        c.build(w);
        std::string error;
        // The "too short" case holds only 4 bytes, too few for Finish to write a size into, so it
        // is passed as it stands. Giving Decode an error pointer keeps it from failing the test
        // over the null clip.
        EXPECT_FALSE(Decode(w.bytes.size() >= 8 ? w.Finish() : w.bytes, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace Engine
