// A windowed run writes a picture of the frame asked for. SDL draws off screen when there is no display,
// so this needs none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <stdlib.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "tests/support/RunWhip.h"

using namespace Engine;

TEST(Screenshot, AWindowedRunWritesThePictureOfTheFrameAndEnds) {
    std::string path = std::string(WHIP_BINARY_DIR) + "/e2e-demo-shot.png";
    std::filesystem::remove(path);
    WhipRun r = RunWhip("--scene scenes/demo/Demo.scene.json --screen 135x240 --screenshot '" + path +
                        "' --at-frame 3");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("screenshot of frame 3"), std::string::npos) << r.output;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "no PNG at " << path;
    EXPECT_EQ(w, 135);
    EXPECT_EQ(h, 240);
    // The demo's sky is at the top and its green ground at the sides lower down.
    const unsigned char* sky = px + (2 * w + w / 2) * 4;
    const unsigned char* grass = px + ((h * 3 / 5) * w + 2) * 4;
    EXPECT_GT(sky[2], sky[0]) << "blue over red at the top";
    EXPECT_GT(grass[1], grass[0]) << "green over red at the side";
    EXPECT_GT(grass[1], grass[2]);
    stbi_image_free(px);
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
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/whip-shot-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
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
    int w[2], h[2], n;
    unsigned char* px[2];
    for (int k = 0; k < 2; ++k) {
        px[k] = stbi_load(shots[k].c_str(), &w[k], &h[k], &n, 4);
        ASSERT_NE(px[k], nullptr) << shots[k];
    }
    ASSERT_EQ(w[0], w[1]);
    ASSERT_EQ(h[0], h[1]);
    const size_t rowBytes = static_cast<size_t>(w[0]) * 4, half = static_cast<size_t>(h[0] / 2);
    EXPECT_EQ(std::memcmp(px[0] + half * rowBytes, px[1] + half * rowBytes, (h[0] - half) * rowBytes), 0)
        << "frame 150 differs between two runs of the same replay";
    stbi_image_free(px[0]);
    stbi_image_free(px[1]);
    std::filesystem::remove_all(dir);
}
