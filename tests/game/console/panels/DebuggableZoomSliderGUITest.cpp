/*
 * Holds a finger on a zoom slider, moves it from one end towards the other and lets go, checking
 * the rate written to the probe at each stage. The rate lasts only as long as the touch.
 */
#include "game/console/panels/DebuggableZoomSliderGUI.h"

#include <gtest/gtest.h>

#include "tests/game/console/panels/PanelTestSupport.h"

namespace TarvoGames::TarvoConsole {
namespace {

TEST(DebuggableZoomSliderGUITest, TheRateFollowsTheSliderAndIsZeroOnceReleased) {
    PanelWorld w;
    TuningProbe* probe = w.MakeProbe();
    DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForField("zoom", &TuningProbe::zoom));
    auto* widget = w.MakeWidget<DebuggableZoomSliderGUI>("DebuggableZoomSliderGUI", "G", "zoom");
    w.Step();
    const Engine::Rect track = widget->slider->sceneObject().GetComponent<Engine::UiRect>()->screenRect();
    const Engine::Vector2 right(track.x + track.width * 0.9f, track.center().y);
    w.Down(right);
    w.Step();
    // The bounds are loose on purpose of the check: the right end must give a clearly positive
    // rate, the left end a clearly negative one.
    EXPECT_GT(probe->zoom.value, 0.5f);
    w.Move(Engine::Vector2(track.x + track.width * 0.1f, track.center().y));
    w.Step(2);
    EXPECT_LT(probe->zoom.value, -0.5f);
    w.Up(Engine::Vector2(track.x + track.width * 0.1f, track.center().y));
    w.Step();
    // Release has to clear both the member and the slider, or one would disagree with the other.
    EXPECT_EQ(probe->zoom.value, 0.0f);
    EXPECT_EQ(widget->slider->value(), 0.0f);
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
