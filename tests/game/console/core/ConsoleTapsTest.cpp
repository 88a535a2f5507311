// Taps on the shipped console: the corner opens it, a menu entry switches the module, and the game sees no
// press while the window covers it.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/console/core/SystemInfoModule.h"
#include "tests/game/console/core/ConsoleTestSupport.h"

namespace TarvoGames::TarvoConsole {
namespace {

class GameProbe : public Engine::Behaviour {
public:
    int downs = 0;
    void Update() override { downs += Engine::Input::pointerDown(); }
};

TEST(ConsoleTaps, ThreeCornerTapsOpenItAMenuEntrySwitchesAndTheGameSeesNoPress) {
    ConsoleWorld w;
    TarvoConsole* console = w.Boot();
    auto* probe = w.Create("Game")->AddComponent<GameProbe>();
    w.Step();
    const Engine::Vector2 corner{50, 1870};
    w.Tap(corner);
    w.Tap(corner);
    EXPECT_FALSE(TarvoConsole::IsOpen());
    w.Tap(corner);
    EXPECT_TRUE(TarvoConsole::IsOpen());

    w.Tap({230, 1840});  // "Menu"
    w.Step(10);
    auto* system = ConsoleWorld::Module<SystemInfoModule>(*console);
    w.Tap({200, 1920 - 176 - 70 - 2 * 152});  // the third entry
    EXPECT_EQ(console->CurrentModule(), system);
    EXPECT_TRUE(system->IsVisible());
    w.Tap({700, 600});  // on the window itself
    EXPECT_EQ(probe->downs, 0);
    w.Tap({630, 1840});  // "Menu", slid aside with the window
    w.Step(10);
    w.Tap({985, 1840});  // "X"
    EXPECT_FALSE(TarvoConsole::IsOpen());
    w.Down({700, 600});  // the same place, now the game's
    w.Step();
    w.Up({700, 600});
    w.Step();
    EXPECT_GT(probe->downs, 0);
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
