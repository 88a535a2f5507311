/*
 * Feeds fractional drags, a fractional step and typed text into an integer widget bound to the
 * probe's count.
 */
#include "game/console/panels/DebuggableIntGUI.h"

#include <gtest/gtest.h>

#include "tests/game/console/panels/PanelTestSupport.h"

namespace TarvoGames::TarvoConsole {
namespace {

TEST(DebuggableIntGUITest, DragStepsAreTruncatedTowardZero) {
    PanelWorld w;
    TuningProbe* probe = w.MakeProbe();
    DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForField("count", &TuningProbe::count));
    auto* widget = w.MakeWidget<DebuggableIntGUI>("DebuggableIntGUI", "G", "count");
    w.Step();
    // Each 0.7 is cut to 0 on its own and no remainder is carried, so the count stays 3 although
    // the drags sum to 3.5. Each 1.2 then adds 1, giving 6, and -2.9 becomes -2, giving 4;
    // rounding down would give 3.
    for (int i = 0; i < 5; ++i) widget->OnDragged(0.7f);
    EXPECT_EQ(probe->count, 3);
    for (int i = 0; i < 3; ++i) widget->OnDragged(1.2f);
    EXPECT_EQ(probe->count, 6);
    widget->Increment(-2.9f);
    EXPECT_EQ(probe->count, 4);
    widget->inputField->SetText("12a");
    EXPECT_EQ(probe->count, 4);
    widget->inputField->SetText("-12");
    EXPECT_EQ(probe->count, -12);
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
