/*
 * Edits one component at a time in a widget with three fields and checks that the bound member
 * receives a whole vector with the other components kept. Typing and dragging write at once, while
 * a change made by the game reaches the fields on a step.
 */
#include "game/console/panels/DebuggableVector3GUI.h"

#include <gtest/gtest.h>

#include "tests/game/console/panels/PanelTestSupport.h"

namespace TarvoGames::TarvoConsole {
namespace {

struct Spot : Engine::Behaviour {
    // Three different values, so that swapped axes would show.
    Engine::Vector3 at{1, 2, 3};
};

TEST(DebuggableVector3GUITest, AComponentEditWritesTheWholeVectorAndDragsRewriteTheFields) {
    PanelWorld w;
    Engine::TypeRegistry::Instance().Add<Spot, Engine::Behaviour>("Tests::Console::Spot");
    Spot* spot = w.Create("Spot")->AddComponent<Spot>();
    DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForField("at", &Spot::at));
    auto* widget = w.MakeWidget<DebuggableVector3GUI>("DebuggableVector3GUI", "G", "at");
    ASSERT_NE(widget, nullptr);
    w.Step();
    EXPECT_EQ(widget->inputFieldX->text(), "1");
    EXPECT_EQ(widget->inputFieldY->text(), "2");
    EXPECT_EQ(widget->inputFieldZ->text(), "3");

    widget->inputFieldY->SetText("-0.5");
    EXPECT_EQ(spot->at, Engine::Vector3(1, -0.5f, 3));
    // Text that is not a number keeps the component and writes the vector as shown.
    widget->inputFieldZ->SetText("-");
    EXPECT_EQ(spot->at, Engine::Vector3(1, -0.5f, 3));
    // x goes from 1 to 1.25. The drag refreshes the other fields too, so the "-" left in z turns
    // back into "3", the component the unreadable text had kept.
    widget->OnXDragged(0.25f);
    EXPECT_EQ(spot->at, Engine::Vector3(1.25f, -0.5f, 3));
    EXPECT_EQ(widget->inputFieldX->text(), "1.25");
    EXPECT_EQ(widget->inputFieldZ->text(), "3");

    spot->at = Engine::Vector3(0, 0, 9);
    w.Step();
    EXPECT_EQ(widget->inputFieldZ->text(), "9");
    EXPECT_EQ(widget->inputFieldX->text(), "0");
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
