// The overlay over a level in a window (SDL draws off screen without a display), driven by the script of the
// README: three taps on the console's corner, "Menu", the performance entry, "Menu" again, "Pin" and "X" pin
// the overlay over the game; then Control+G at frame 121 picks the first preset (the FPS module's basic
// read-out alone) and Control+H at frame 181 hides the overlay.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Picture.h"
#include "tests/support/RunWhip.h"
#include "tests/support/TempDir.h"

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // The mean of each channel over a box (pixels from the top-left corner).
    std::array<double, 3> Mean(int x0, int y0, int x1, int y1) const {
        std::array<double, 3> sum{};
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n)
                for (int c = 0; c < 3; ++c) sum[c] += rgba[(static_cast<size_t>(y) * w + x) * 4 + c];
        for (double& s : sum) s /= n;
        return sum;
    }
};

double Difference(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
}

class OverlayKeys : public ::testing::Test {
protected:
    Shot At(int frame) {
        std::string png = folder + "/frame" + std::to_string(frame) + ".png";
        Engine::WhipRun r = Engine::RunWhip("--scene scenes/wea/Wea01.scene.json --screen 270x480 --dt 0.0166 --data-dir '" +
                                            folder + "' --input '" WHIP_SOURCE_DIR "/docs/performance-overlay-keys.input.json' "
                                            "--screenshot '" + png + "' --at-frame " + std::to_string(frame));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        Engine::Testing::Picture picture = Engine::Testing::ReadPng(png);
        EXPECT_FALSE(picture.rgba.empty()) << "no PNG of frame " << frame;
        Shot s;
        s.w = picture.width;
        s.h = picture.height;
        s.rgba = std::move(picture.rgba);
        return s;
    }

    Engine::Testing::TempDir temp{"overlay-keys"};
    std::string folder = temp.Text();
};

}  // namespace

TEST_F(OverlayKeys, ControlGAndControlHChangeWhatIsDrawn) {
    Shot full = At(110), basic = At(170), hidden = At(230);
    ASSERT_EQ(full.w, 270);
    ASSERT_EQ(basic.rgba.size(), full.rgba.size());
    ASSERT_EQ(hidden.rgba.size(), full.rgba.size());
    // The overlay sits at the top right, a quarter of the canvas's size here: the FPS read-out near the top,
    // the RAM module below it (right of the menu's title).
    auto ram = [](const Shot& s) { return s.Mean(240, 75, 265, 120); };
    auto fpsText = [](const Shot& s) { return s.Mean(186, 4, 266, 18); };
    auto grass = [](const Shot& s) { return s.Mean(10, 380, 50, 420); };
    EXPECT_GT(Difference(ram(full), ram(basic)), 30) << "Control+G leaves the FPS read-out alone: no RAM module";
    EXPECT_LT(Difference(fpsText(full), fpsText(basic)), Difference(fpsText(basic), fpsText(hidden)));
    EXPECT_GT(Difference(fpsText(basic), fpsText(hidden)), 15) << "Control+H hides the FPS read-out too";
    EXPECT_LT(Difference(ram(basic), ram(hidden)), 6) << "with the RAM module already gone, the game shows there";
    EXPECT_LT(Difference(grass(full), grass(hidden)), 6) << "the level itself looks the same";
}
