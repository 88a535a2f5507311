// --audio-out writes what a run sounds like: a bot's level holds the whip's crack and the slap where the
// strikes land, and a muted run is silent.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/RunWhip.h"

using namespace Engine;

namespace {

// At 48000 samples a second and 60 game frames a second, one game frame spans 800 sample pairs, so
// an index into the peaks is a frame number of the run.
constexpr int kRate = 48000;
constexpr int kFramesPerGameFrame = kRate / 60;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The peak of each game frame's 1/60 s of a 16-bit stereo 48 kHz WAV, in 0..1.
std::vector<float> FramePeaks(const std::string& wav) {
    // A file that is too short or lacks the RIFF and WAVE marks gives an empty list. Callers
    // assert the size first, because taking the maximum of an empty list would dereference its
    // end.
    std::vector<float> peaks;
    if (wav.size() < 44 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0) return peaks;
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    std::memcpy(&channels, wav.data() + 22, 2);
    std::memcpy(&rate, wav.data() + 24, 4);
    std::memcpy(&bits, wav.data() + 34, 2);
    // These are EXPECTs because gtest's ASSERT macros return without a value and so cannot be used
    // in a function that returns one.
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, static_cast<uint32_t>(kRate));
    EXPECT_EQ(bits, 16);
    const size_t samples = (wav.size() - 44) / 2;
    // Samples of both channels are interleaved, so a game frame is 2 * 800 = 1600 values. A
    // shorter remainder at the end still gets a peak of its own.
    for (size_t at = 0; at < samples; at += 2 * kFramesPerGameFrame) {
        float peak = 0;
        for (size_t i = at; i < std::min(samples, at + 2 * kFramesPerGameFrame); ++i) {
            int16_t v;
            std::memcpy(&v, wav.data() + 44 + 2 * i, 2);
            // The absolute value is taken as an int, so -32768 does not overflow.
            peak = std::max(peak, std::abs(v) / 32767.0f);
        }
        peaks.push_back(peak);
    }
    return peaks;
}

struct AudioOutRun : ::testing::Test {
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/whip-audio-e2e-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer. The path is kept in dir once the folder exists.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // With an error_code, a failed cleanup is ignored instead of throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

TEST_F(AudioOutRun, ABotsLevelSoundsTheCrackAndTheSlapWhereTheStrikesLand) {
    WhipRun r = RunWhip("--headless --autoplay --scene-index 0 --seconds 30 --data-dir '" + dir + "/data' --audio-out '" +
                        dir + "/level.wav' --record '" + dir + "/bot.input.json'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<float> peaks = FramePeaks(Read(dir + "/level.wav"));
    // 120 peaks are two seconds of sound.
    ASSERT_GT(peaks.size(), 120u) << "the run lasted seconds";
    EXPECT_LE(*std::max_element(peaks.begin(), peaks.end()), 0.99f) << "nothing clips";

    // Sorted in a copy, since the strikes are looked up by frame in the unsorted list. The median
    // stands for the music because short, loud strikes hardly move it.
    std::vector<float> sorted = peaks;
    std::sort(sorted.begin(), sorted.end());
    const float typical = sorted[sorted.size() / 2];
    EXPECT_GT(typical, 0.005f) << "the music plays under everything";

    // The presses of the level (the first down is the menu's tap); each strike lands within 0.15 s.
    std::string script = Read(dir + "/bot.input.json");
    // Matches a frame number directly followed by its "down" type, so it depends on the recorder
    // writing the two fields in that order.
    std::regex down(R"re("frame":\s*(\d+),\s*"type":\s*"down")re");
    std::vector<int> presses;
    for (auto it = std::sregex_iterator(script.begin(), script.end(), down); it != std::sregex_iterator(); ++it)
        presses.push_back(std::stoi((*it)[1].str()));
    // The menu's tap plus at least two strikes, so the loop below has something to check.
    ASSERT_GE(presses.size(), 3u) << script;
    for (size_t k = 1; k < presses.size(); ++k) {
        // Twelve frames are 0.2 s, a little more than the 9 frames of 0.15 s. A press at frame 200
        // is searched over frames 200 to 211.
        const int from = presses[k], to = std::min<int>(presses[k] + 12, static_cast<int>(peaks.size()) - 1);
        // A press at the very end of the recording would leave an empty range, with no maximum to
        // read.
        ASSERT_LT(from, to);
        const float loudest = *std::max_element(peaks.begin() + from, peaks.begin() + to);
        EXPECT_GT(loudest, 0.3f) << "no strike heard after the press at frame " << from;
        // The relative bound catches loud music passing for a strike: with a median of 0.15, a
        // strike has to exceed 0.45.
        EXPECT_GT(loudest, 3 * typical) << "the strike at frame " << from << " does not stand out";
    }
}

TEST_F(AudioOutRun, AMutedRunIsSilent) {
    WhipRun r = RunWhip("--headless --autoplay --muted --scene-index 0 --seconds 30 --data-dir '" + dir +
                        "/data' --audio-out '" + dir + "/muted.wav'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<float> peaks = FramePeaks(Read(dir + "/muted.wav"));
    ASSERT_GT(peaks.size(), 120u);
    // A peak of exactly zero means that every sample in the file is zero, not just quiet.
    EXPECT_EQ(*std::max_element(peaks.begin(), peaks.end()), 0.0f);
}

TEST_F(AudioOutRun, TheMenusSoundSwitchMutesAtOnceAndTheNextLaunchStaysMuted) {
    // The switch sits in the menu's bottom-left corner; a tap there must not start the level.
    std::ofstream(dir + "/tap.input.json") << R"({"events": [{"frame": 60, "type": "down", "x": 0.115, "y": 0.05},
                                                            {"frame": 63, "type": "up", "x": 0.115, "y": 0.05}]})";
    WhipRun r = RunWhip("--headless --trace-events --scene-index 0 --frames 120 --data-dir '" + dir + "/data' --input '" +
                        dir + "/tap.input.json' --audio-out '" + dir + "/menu.wav'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[event] OnInGameEnter"), std::string::npos) << "the tap went through to the menu";
    std::vector<float> peaks = FramePeaks(Read(dir + "/menu.wav"));
    // Guards the iterator offsets 55 and 66 below.
    ASSERT_GE(peaks.size(), 119u);
    // The tap goes down at frame 60 and up at 63. The windows, up to frame 54 and from 66 on,
    // leave a few frames around it unchecked.
    EXPECT_GT(*std::max_element(peaks.begin(), peaks.begin() + 55), 0.005f) << "the music plays before the tap";
    EXPECT_EQ(*std::max_element(peaks.begin() + 66, peaks.end()), 0.0f) << "silence once muted";

    // The same data folder and no --muted: silence here can come from the stored choice alone.
    WhipRun again = RunWhip("--headless --autoplay --scene-index 0 --seconds 10 --data-dir '" + dir +
                            "/data' --audio-out '" + dir + "/again.wav'");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    std::vector<float> later = FramePeaks(Read(dir + "/again.wav"));
    ASSERT_GT(later.size(), 60u);
    EXPECT_EQ(*std::max_element(later.begin(), later.end()), 0.0f) << "the stored choice holds on the next launch";
}

TEST_F(AudioOutRun, ATargetThatIsNotARegularFileIsRefused) {
    // The test's own folder serves as the target, a path that exists but cannot be written as a
    // file.
    WhipRun r = RunWhip("--headless --frames 2 --audio-out '" + dir + "'");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("not a regular file"), std::string::npos) << r.output;
}

}  // namespace
