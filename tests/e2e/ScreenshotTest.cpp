// A windowed run writes a picture of the frame asked for. SDL draws off screen when there is no display,
// so this needs none.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>

#include "tests/support/Picture.h"
#include "tests/support/RunWhip.h"
#include "tests/support/TempDir.h"

using namespace Engine;

TEST(Screenshot, AWindowedRunWritesThePictureOfTheFrameAndEnds) {
    std::string path = std::string(WHIP_BINARY_DIR) + "/e2e-demo-shot.png";
    std::filesystem::remove(path);
    WhipRun r = RunWhip("--scene scenes/demo/Demo.scene.json --screen 135x240 --screenshot '" + path +
                        "' --at-frame 3");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("screenshot of frame 3"), std::string::npos) << r.output;
    const Testing::Picture picture = Testing::ReadPng(path);
    ASSERT_FALSE(picture.rgba.empty()) << "no PNG at " << path;
    const int w = picture.width, h = picture.height;
    EXPECT_EQ(w, 135);
    EXPECT_EQ(h, 240);
    // The demo's sky is at the top and its green ground at the sides lower down.
    const unsigned char* sky = picture.At(w / 2, 2);
    const unsigned char* grass = picture.At(2, h * 3 / 5);
    EXPECT_GT(sky[2], sky[0]) << "blue over red at the top";
    EXPECT_GT(grass[1], grass[0]) << "green over red at the side";
    EXPECT_GT(grass[1], grass[2]);
    std::filesystem::remove(path);
}

TEST(Screenshot, AFrameThatIsNeverReachedFailsTheRun) {
    WhipRun r = RunWhip("--scene scenes/demo/Demo.scene.json --screen 64x64 --frames 2 --screenshot /tmp/never.png "
                        "--at-frame 10");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("ended before frame 10"), std::string::npos) << r.output;
}

TEST(Screenshot, HeadlessRunsRefuseIt) {
    WhipRun r = RunWhip("--headless --frames 3 --screenshot /tmp/x.png --at-frame 2");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("headless"), std::string::npos) << r.output;
}

// A windowed run given --dt steps the same time every frame: the same replay draws the same picture.
TEST(Screenshot, TwoWindowedRunsOfOneReplayWithAFixedStepDrawTheSameFrame) {
    const Testing::TempDir temp{"whip-shot-e2e"};
    const std::string dir = temp.Text();
    std::string shots[2];
    for (int k = 0; k < 2; ++k) {
        shots[k] = dir + "/shot" + std::to_string(k) + ".png";
        // The bot is the replay: its presses follow from the frames alone.
        WhipRun r = RunWhip("--scene-index 0 --autoplay --screen 135x240 --dt 0.0166667 --data-dir '" + dir +
                            "/data" + std::to_string(k) + "' --screenshot '" + shots[k] + "' --at-frame 150");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    // The lower half: the performance overlay in the top corner reads the machine (memory, wall-clock frame
    // times), which no replay repeats; the game's view below it must be the same to the pixel.
    Testing::Picture px[2];
    for (int k = 0; k < 2; ++k) {
        px[k] = Testing::ReadPng(shots[k]);
        ASSERT_FALSE(px[k].rgba.empty()) << shots[k];
    }
    ASSERT_EQ(px[0].width, px[1].width);
    ASSERT_EQ(px[0].height, px[1].height);
    const size_t rowBytes = static_cast<size_t>(px[0].width) * 4, half = static_cast<size_t>(px[0].height / 2);
    EXPECT_EQ(std::memcmp(px[0].rgba.data() + half * rowBytes, px[1].rgba.data() + half * rowBytes,
                          (px[0].height - half) * rowBytes),
              0)
        << "frame 150 differs between two runs of the same replay";
}
