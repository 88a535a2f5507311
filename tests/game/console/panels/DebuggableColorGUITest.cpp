/*
 * Binds a colour widget to a component's colour member through the property registry and checks
 * both directions. A channel slider writes its own channel into the member at once, without a
 * frame in between. A colour set by the game reaches the sliders and the swatch on the next step.
 */
#include "game/console/panels/DebuggableColorGUI.h"

#include <gtest/gtest.h>

#include "tests/game/console/panels/PanelTestSupport.h"

namespace TarvoGames::TarvoConsole {
namespace {

struct Paint : Engine::Behaviour {
    Engine::Color tint{1, 0.5f, 0.25f, 1};
};

TEST(DebuggableColorGUITest, EachChannelSliderWritesItsChannelAndTheGamesColourShows) {
    PanelWorld w;
    Engine::TypeRegistry::Instance().Add<Paint, Engine::Behaviour>("Tests::Console::Paint");
    Paint* paint = w.Create("Paint")->AddComponent<Paint>();
    DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForField("tint", &Paint::tint));
    auto* widget = w.MakeWidget<DebuggableColorGUI>("DebuggableColorGUI", "G", "tint");
    ASSERT_NE(widget, nullptr);
    w.Step();
    ColorPicker* picker = widget->colorPicker.get();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->CurrentColor(), paint->tint);
    EXPECT_FLOAT_EQ(picker->green->value(), 0.5f);

    picker->blue->SetValue(0.75f);
    EXPECT_EQ(paint->tint, Engine::Color(1, 0.5f, 0.75f, 1));
    // The earlier blue edit has to survive this one: (1, 0.5, 0.75, 1) becomes (1, 0.5, 0.75, 0).
    picker->alpha->SetValue(0.0f);
    EXPECT_EQ(paint->tint, Engine::Color(1, 0.5f, 0.75f, 0));

    paint->tint = Engine::Color(0, 1, 0, 1);
    w.Step();
    EXPECT_FLOAT_EQ(picker->red->value(), 0.0f);
    EXPECT_FLOAT_EQ(picker->green->value(), 1.0f);
    EXPECT_EQ(picker->swatch->color, Engine::Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
