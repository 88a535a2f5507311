/*
 * Drives a float widget bound to the probe's speed by typing, dragging, stepping and switching to
 * read-only. The fixture steps once after making the widget, so it has found the probe and shows
 * 1.5 when a test begins. Edits reach the member at once, while a value changed in the member
 * reaches the field on a step.
 */
#include "game/console/panels/DebuggableFloatGUI.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/game/console/panels/PanelTestSupport.h"

namespace TarvoGames::TarvoConsole {
namespace {

class DebuggableFloatGUITest : public ::testing::Test {
protected:
    void SetUp() override {
        probe = w.MakeProbe();
        DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForField("speed", &TuningProbe::speed));
        widget = w.MakeWidget<DebuggableFloatGUI>("DebuggableFloatGUI", "G", "speed");
        ASSERT_NE(widget, nullptr);
        w.Step();
    }
    PanelWorld w;
    TuningProbe* probe = nullptr;
    DebuggableFloatGUI* widget = nullptr;
};

TEST_F(DebuggableFloatGUITest, TypedTextIsWrittenAsItIsTyped) {
    w.Tap(PanelWorld::Centre(*widget->inputField));
    ASSERT_TRUE(widget->inputField->isFocused());
    widget->inputField->SetText("");
    w.Type("1");
    EXPECT_EQ(probe->speed, 1.0f);
    // "1." still parses as 1, and the text must be left as typed: were it rewritten to "1", the
    // next keys would give "125" instead of "1.25".
    w.Type(".");
    EXPECT_EQ(probe->speed, 1.0f);
    EXPECT_EQ(widget->inputField->text(), "1.");
    w.Type("25");
    EXPECT_EQ(probe->speed, 1.25f);
}

TEST_F(DebuggableFloatGUITest, TextThatIsNotANumberWritesNothingAndThePollPutsTheValueBack) {
    probe->speed = 4.0f;
    w.Step();
    widget->inputField->SetText("-");
    EXPECT_EQ(probe->speed, 4.0f);
    w.Step();
    EXPECT_EQ(widget->inputField->text(), "4");
    // A member at 0 leaves the text alone: it already reads as 0.
    probe->speed = 0.0f;
    w.Step();
    widget->inputField->SetText("");
    w.Step();
    EXPECT_EQ(widget->inputField->text(), "");
    EXPECT_EQ(probe->speed, 0.0f);
}

TEST_F(DebuggableFloatGUITest, DragsAndStepsAddToTheShownValue) {
    // 1.5 + 0.25 = 1.75, then 1.75 - 1 = 0.75, shown in the field without a step.
    widget->OnDragged(0.25f);
    EXPECT_EQ(probe->speed, 1.75f);
    widget->Increment(-1.0f);
    EXPECT_EQ(probe->speed, 0.75f);
    EXPECT_EQ(widget->inputField->text(), "0.75");
}

TEST_F(DebuggableFloatGUITest, ReadOnlyHidesTheSteppers) {
    widget->SetIsReadOnly(true);
    std::vector<Engine::Button*> buttons;
    widget->sceneObject().GetComponentsInChildren(buttons, true);
    // The buttons are gathered after being switched off, so the search has to include inactive
    // objects; an empty list would let both loops pass without checking anything.
    ASSERT_FALSE(buttons.empty());
    for (Engine::Button* b : buttons) EXPECT_FALSE(b->sceneObject().activeSelf());
    widget->SetIsReadOnly(false);
    for (Engine::Button* b : buttons) EXPECT_TRUE(b->sceneObject().activeSelf());
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
