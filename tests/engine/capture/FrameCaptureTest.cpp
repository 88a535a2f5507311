// Footage of windowed runs through the whip binary. SDL draws off screen when there is no display.
#include "engine/capture/FrameCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>
#include <fstream>
#include <iterator>
#include <stdlib.h>

#include "tests/engine/capture/ClipReader.h"
#include "tests/support/Picture.h"
#include "tests/support/RunWhip.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

using Engine::Testing::TempDir;

using Engine::Testing::Picture;

// A recorded run: a press and a drag on the first level.
std::string WriteReplay(const std::string& dir) {
    // The replay's last event falls on frame 14, the number from which the test without a frame
    // count works out the length it expects.
    const std::string path = dir + "/replay.input.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path goes on a command line.
    std::ofstream(path) << R"({"events": [{"frame": 5, "type": "down", "x": 0.5, "y": 0.4},
        {"frame": 9, "type": "move", "x": 0.6, "y": 0.5}, {"frame": 14, "type": "up"}]})";
    return path;
}

// The step of 0.0333 is fixed on the command line, so the expected rate and sound length follow
// from the arguments and not from how fast the machine runs.
TEST(FrameCaptureTest, AWindowedReplayBecomesAClipOfEveryFrameWithSound) {
    TempDir dir{"whip-capture"};
    const std::string clip = dir.Text() + "/clip.mp4";
    WhipRun r = RunWhip("--scene-index 0 --screen 180x320 --dt 0.0333 --frames 30 --data-dir '" + dir.Text() +
                        "/data' --input '" + WriteReplay(dir.Text()) + "' --capture '" + clip + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("capture of 30 frames written to"), std::string::npos) << r.output;
    ClipInfo info = ReadClip(clip);
    ASSERT_TRUE(info.opened) << clip;
    EXPECT_EQ(info.videoCodec, "h264");
    EXPECT_EQ(info.frames, 30);
    EXPECT_EQ(info.width, 180);
    EXPECT_EQ(info.height, 320);
    // The clip's rate comes from the step: 1 / 0.0333 is about 30.03, and the tolerance of 0.01 is
    // tight enough that a rate rounded to 30 would fail.
    EXPECT_NEAR(info.frameRate, 1 / 0.0333, 0.01);
    EXPECT_EQ(info.soundCodec, "aac");
    // Thirty steps of 0.0333 seconds at 48000 Hz make 47952 samples per channel. The 2048 allows
    // for the padding an AAC encoder adds, as it works in blocks of 1024 samples.
    EXPECT_NEAR(static_cast<double>(info.soundSamples), 30 * 0.0333 * 48000, 2048.0);
}

// Without a frame count, footage of a replay ends a second after its last event.
TEST(FrameCaptureTest, AReplayWithoutAFrameCountEndsASecondAfterItsLastEvent) {
    TempDir dir{"whip-capture"};
    const std::string clip = dir.Text() + "/clip.webm";
    // No --frames here, so the length has to come from the replay itself.
    WhipRun r = RunWhip("--scene-index 0 --screen 90x160 --dt 0.05 --data-dir '" + dir.Text() + "/data' --input '" +
                        WriteReplay(dir.Text()) + "' --capture '" + clip + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ClipInfo info = ReadClip(clip);
    EXPECT_EQ(info.videoCodec, "vp9");
    // At a step of 0.05 one second is 20 frames, which follow the last event at frame 14, so 34
    // pictures are expected.
    EXPECT_EQ(info.frames, 14 + 20);
}

TEST(FrameCaptureTest, TwoCapturesOfOneReplayGiveTheSamePictures) {
    TempDir dir{"whip-capture"};
    const std::string replay = WriteReplay(dir.Text());
    std::string folders[2];
    for (int k = 0; k < 2; ++k) {
        // The trailing slash asks for a folder of numbered pictures with a sound file beside them,
        // instead of a clip.
        folders[k] = dir.Text() + "/shots" + std::to_string(k) + "/";
        // Both runs read the same replay but get their own data folder, so nothing the first run
        // stores can change what the second one shows.
        WhipRun r = RunWhip("--scene-index 0 --screen 90x160 --dt 0.0333 --frames 30 --data-dir '" + dir.Text() +
                            "/data" + std::to_string(k) + "' --input '" + replay + "' --capture '" + folders[k] + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    // The performance overlay in the top corner reads the machine (memory, wall-clock frame times), which no
    // replay repeats; the game's view below it must be the same to the pixel in every frame.
    for (int n = 1; n <= 30; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06d.png", n);
        const Picture a = Testing::ReadPng(folders[0] + name), b = Testing::ReadPng(folders[1] + name);
        // Equal sizes and a picture with pixels are required before rows are compared, because the
        // loop indexes both buffers with the width and height of the first.
        ASSERT_FALSE(a.rgba.empty()) << name;
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        // Both stay at -1 when no row differs, which also passes the check below.
        int firstDiffering = -1, lastDiffering = -1;
        const size_t row = static_cast<size_t>(a.width) * 4;
        for (int y = 0; y < a.height; ++y)
            if (std::memcmp(&a.rgba[y * row], &b.rgba[y * row], row) != 0) {
                if (firstDiffering < 0) firstDiffering = y;
                lastDiffering = y;
            }
        // Differences may lie in the top quarter alone. At a height of 160 the last differing row
        // must be below 40, so a change in row 40 or further down fails.
        EXPECT_LT(lastDiffering, a.height / 4) << name << " differs between two captures of the same replay, rows "
                                               << firstDiffering << " to " << lastDiffering;
    }
    EXPECT_FALSE(fs::exists(folders[0] + "frame_000031.png"));
    EXPECT_TRUE(fs::exists(folders[0] + "audio.wav"));
    // A default directory_iterator is the end position, so the distance is the number of entries
    // directly inside the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 5)
        << "the replay, two data folders and two picture folders; no temporary folder";
}

TEST(FrameCaptureTest, BadTargetsAreRefusedBeforeTheRunAndFailuresLeaveNothing) {
    TempDir dir{"whip-capture"};
    // The link has a good clip name, so its refusal must come from what it points to and not from
    // its extension.
    fs::create_symlink("/dev/null", dir.Text() + "/device.mp4");
    struct Case {
        std::string arguments;
        int exitCode;
        const char* says;
    };
    // Exit code 2 goes with a target or combination of arguments that is refused, and 1 with a
    // path of the right form that cannot be written.
    const Case cases[] = {
        {"--capture '" + dir.Text() + "/clip.avi' --frames 2", 2, "name a .mp4 or .webm file"},
        {"--capture '" + dir.Text() + "' --frames 2 --headless", 2, "headless"},
        {"--capture '" + dir.Text() + "/device.mp4' --frames 2", 2, "not a regular file"},
        {"--capture '" + dir.Text() + "/no/such/folder/clip.mp4' --frames 2", 1, "cannot be written"},
    };
    for (const Case& c : cases) {
        WhipRun r = RunWhip("--scene-index 0 --screen 64x64 --data-dir '" + dir.Text() + "/data' " + c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.arguments << "\n" << r.output;
    }
    // From here CheckTarget is called directly, without starting the binary.
    std::string why;
    fs::create_directory(dir.Text() + "/folder.mp4");
    EXPECT_FALSE(FrameCapture::CheckTarget(dir.Text() + "/folder.mp4", why)) << "a folder named like a clip";
    EXPECT_FALSE(FrameCapture::CheckTarget("/dev/null/", why)) << "a device named as a folder";
    // A folder that does not exist yet is a good target, and checking it must not create it: "new"
    // is not among the names allowed below.
    EXPECT_TRUE(FrameCapture::CheckTarget(dir.Text() + "/new/", why)) << why;
    // Apart from the runs' data folder, the only entries allowed are the two this test made
    // itself, so a leftover clip or temporary file fails here.
    for (const auto& e : fs::directory_iterator(dir.path))
        EXPECT_TRUE(e.path().filename() == "data" || e.path().filename() == "folder.mp4" ||
                    e.path().filename() == "device.mp4")
            << e.path();
}

}  // namespace
}  // namespace Engine
