/*
 * Holds the pointer on a button and checks that the long press stays silent until the hold time is
 * over, then reports a growing step until release.
 */
#include "game/console/panels/ButtonLongPress.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "tests/game/console/panels/PanelTestSupport.h"

namespace TarvoGames::TarvoConsole {
namespace {

TEST(ButtonLongPressTest, AfterTheHoldTimeEachFrameStepsByTheTimeHeldBeyondIt) {
    PanelWorld w;
    Engine::Image* img = w.Box("Button", {500, 1000}, {200, 200});
    img->sceneObject().AddComponent<Engine::Button>();
    auto* hold = img->sceneObject().AddComponent<ButtonLongPress>();
    hold->longPressTime = 0.5f;
    hold->sensitivity = 0.1f;
    std::vector<float> steps;
    std::vector<double> times;
    hold->onLongPress.AddListener([&](float s) {
        steps.push_back(s);
        times.push_back(Engine::Time::realtimeSinceStartup());
    });
    w.Step();
    w.Down({500, 1000});
    w.Step();
    // Read after the frame that handled the press, so the hold is measured from that frame.
    const double pressed = Engine::Time::realtimeSinceStartup();
    w.StepSeconds(0.45);
    EXPECT_TRUE(steps.empty());
    w.StepSeconds(0.5);
    ASSERT_GT(steps.size(), 20u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_GT(times[i] - pressed, 0.5);
        // The step is sensitivity times the time beyond the threshold: 0.7 seconds held gives 0.1
        // * 0.2 = 0.02.
        EXPECT_NEAR(steps[i], 0.1f * static_cast<float>(times[i] - pressed - 0.5), 1e-4f);
    }
    EXPECT_GT(steps.back(), steps.front());
    w.Up({500, 1000});
    w.Step();
    // Counted one frame after the release; ten more frames must add nothing.
    const size_t count = steps.size();
    w.Step(10);
    EXPECT_EQ(steps.size(), count);
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
