/*
 * Presses, moves and releases a finger on a joystick widget, then checks the stick value written
 * to the probe and the knob's place on the screen. Only a press that begins on the background
 * takes hold of the stick. The value is the finger's offset from the centre divided by the knob's
 * travel, limited to length 1, and it returns to zero on release.
 */
#include "game/console/panels/DebuggableJoystickGUI.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/game/console/panels/PanelTestSupport.h"

namespace TarvoGames::TarvoConsole {
namespace {

TEST(DebuggableJoystickGUITest, TheKnobFollowsTheFingerUpToTheRimAndSpringsBack) {
    PanelWorld w;
    TuningProbe* probe = w.MakeProbe();
    DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForField("stick", &TuningProbe::stick));
    auto* widget = w.MakeWidget<DebuggableJoystickGUI>("DebuggableJoystickGUI", "G", "stick");
    w.Step();
    const Engine::Vector2 centre = PanelWorld::Centre(*widget->Background);
    // The knob's centre can move until the edges of knob and background meet, which is half the
    // difference of their widths: widths of 200 and 80 would give 60.
    const float travel = (widget->Background->rect().width - widget->Knob->rect().width) * 0.5f;

    // Half-way right.
    w.Down(centre + Engine::Vector2(travel * 0.5f, 0));
    w.Step();
    EXPECT_NEAR(probe->stick.value.x, 0.5f, 1e-4f);
    EXPECT_NEAR(probe->stick.value.y, 0.0f, 1e-4f);

    // Far beyond the rim, up and to the right: on the unit circle, the knob on the rim.
    w.Move(centre + Engine::Vector2(travel * 3, travel * 3));
    w.Step(2);
    // An offset of (3, 3) travels has length 4.24 and is scaled down to about (0.707, 0.707).
    // Limiting each axis by itself would give (1, 1), of length 1.41.
    EXPECT_NEAR(probe->stick.value.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(probe->stick.value.x, probe->stick.value.y, 1e-4f);
    const Engine::Vector2 knobOffset = PanelWorld::Centre(*widget->Knob) - centre;
    EXPECT_NEAR(knobOffset.magnitude(), travel, 0.5f);

    w.Up(centre + Engine::Vector2(travel * 3, travel * 3));
    w.Step(2);
    EXPECT_EQ(probe->stick.value, Engine::Vector2(0, 0));
    EXPECT_NEAR((PanelWorld::Centre(*widget->Knob) - centre).magnitude(), 0.0f, 0.5f);
}

TEST(DebuggableJoystickGUITest, APressBesideTheBackgroundLeavesTheStickAlone) {
    PanelWorld w;
    TuningProbe* probe = w.MakeProbe();
    DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForField("stick", &TuningProbe::stick));
    auto* widget = w.MakeWidget<DebuggableJoystickGUI>("DebuggableJoystickGUI", "G", "stick");
    w.Step();
    const Engine::Rect card = widget->sceneObject().GetComponent<Engine::UiRect>()->screenRect();
    // The press lands on the card near its left edge, beside the background. Sliding 180 pixels
    // with the finger still down must not start a drag either.
    w.Down(Engine::Vector2(card.x + 20, card.center().y));
    w.Step();
    w.Move(Engine::Vector2(card.x + 200, card.center().y));
    w.Step(2);
    EXPECT_EQ(probe->stick.value, Engine::Vector2(0, 0));
    w.Up(Engine::Vector2(card.x + 200, card.center().y));
    w.Step();
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
