// The console window: start-up, the menu, the pin, pinned modules moving between parents, and the order of
// its two events.
#include "game/console/core/TarvoConsole.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/console/core/LiveDebugModule.h"
#include "game/console/core/LogsModule.h"
#include "game/console/core/PerformanceModule.h"
#include "game/console/core/SystemInfoModule.h"
#include "tests/game/console/core/ConsoleTestSupport.h"

namespace TarvoGames::TarvoConsole {
namespace {

using Strings = std::vector<std::string>;

TEST(TarvoConsole, StartsClosedWithTheVersionAndTheLastModuleCurrent) {
    ConsoleWorld w;
    TarvoConsole* console = w.Boot();
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(TarvoConsole::IsOpen());
    EXPECT_FALSE(console->consoleRoot->sceneObject().activeSelf());
    EXPECT_EQ(console->versionFooter->text, "v0.1.7");
    EXPECT_EQ(w.events, (Strings{"module false", "console false"}));
    ASSERT_EQ(console->moduleLinks().size(), 4u);
    // Every entry's callback ran once while the menu was built: the last one decides.
    TarvoConsoleModule* last = console->modules.back().get();
    EXPECT_EQ(console->CurrentModule(), last);
    EXPECT_EQ(console->moduleHeader->text, last->moduleName);
    EXPECT_EQ(console->moduleLinks()[1].first->title->text, "Performance");
    // Closed and unpinned: nothing of the console shows over the game, the overlay neither.
    for (auto& m : console->modules) EXPECT_FALSE(m->IsVisible()) << m->moduleName;
    EXPECT_FALSE(Performance::PerformanceManager::Instance()->sceneObject().activeSelf());
}

TEST(TarvoConsole, SelectingAnEntryShowsItsModuleAndThePinOnlyWhereItMayBePinned) {
    ConsoleWorld w;
    TarvoConsole* console = w.Boot();
    console->ToggleConsole();
    auto* system = ConsoleWorld::Module<SystemInfoModule>(*console);
    auto* live = ConsoleWorld::Module<LiveDebugModule>(*console);
    ConsoleWorld::Select(*console, *system);
    EXPECT_EQ(console->CurrentModule(), system);
    EXPECT_EQ(console->moduleHeader->text, "System");
    EXPECT_TRUE(system->IsVisible());
    EXPECT_FALSE(console->modulePinToggle->sceneObject().activeSelf());
    ConsoleWorld::Select(*console, *live);
    EXPECT_FALSE(system->IsVisible());
    EXPECT_TRUE(live->IsVisible());
    EXPECT_TRUE(console->modulePinToggle->sceneObject().activeSelf());
    EXPECT_EQ(live->GetComponent<Engine::UiRect>()->parentRect()->sceneObject().name, "Content");
}

TEST(TarvoConsole, ClosingRaisesTheModuleEventFirstAndOnlyWhileNothingIsPinned) {
    ConsoleWorld w;
    TarvoConsole* console = w.Boot();
    w.events.clear();
    console->ToggleConsole();
    console->ToggleConsole();
    EXPECT_EQ(w.events, (Strings{"module true", "console true", "module false", "console false"}));

    w.events.clear();
    console->ToggleConsole();
    console->modulePinToggle->SetIsOn(true);  // pins the current module
    EXPECT_TRUE(console->CurrentModule()->KeepInGame);
    console->ToggleConsole();
    console->ToggleConsole();
    EXPECT_EQ(w.events, (Strings{"module true", "console true", "console false", "console true"}));
}

TEST(TarvoConsole, APinnedOverlayMovesToTheGameAndBackToTheWindow) {
    ConsoleWorld w;
    TarvoConsole* console = w.Boot();
    auto* perf = ConsoleWorld::Module<PerformanceModule>(*console);
    auto* live = ConsoleWorld::Module<LiveDebugModule>(*console);
    Performance::PerformanceManager* overlay = perf->Overlay();
    ASSERT_NE(overlay, nullptr);
    auto* overlayRect = overlay->GetComponent<Engine::UiRect>();

    console->ToggleConsole();
    ConsoleWorld::Select(*console, *perf);
    console->modulePinToggle->SetIsOn(true);
    EXPECT_EQ(overlayRect->parentRect(), perf->inConsoleRoot.get());
    EXPECT_TRUE(overlay->sceneObject().activeSelf());

    console->ToggleConsole();  // closed: the pinned overlay stays, over the game, behind its siblings
    w.Step();
    EXPECT_EQ(overlayRect->parentRect(), perf->inGameRoot.get());
    EXPECT_EQ(overlayRect->GetSiblingIndex(), 0);
    EXPECT_TRUE(overlay->sceneObject().activeInHierarchy());
    EXPECT_FALSE(live->IsVisible());
    EXPECT_EQ(overlayRect->offsetMin(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(overlayRect->offsetMax(), (Engine::Vector2{0, 0}));

    console->ToggleConsole();  // reopened: back in the window, and the module selected in the menu shows
    EXPECT_EQ(overlayRect->parentRect(), perf->inConsoleRoot.get());
    EXPECT_TRUE(perf->IsVisible());
    EXPECT_FALSE(live->IsVisible());
    ConsoleWorld::Select(*console, *live);
    EXPECT_TRUE(live->IsVisible());
    EXPECT_FALSE(overlay->sceneObject().activeSelf());
}

TEST(TarvoConsole, TheMenuSlideReversesFromWhereItIsAndStandsStillAtTimeScaleZero) {
    ConsoleWorld w;
    w.dt = 0.025f;
    TarvoConsole* console = w.Boot();
    console->ToggleConsole();
    Engine::UiRect* root = console->consoleRoot.get();
    console->ToggleMenu();
    EXPECT_FLOAT_EQ(root->offsetMin().x, 0);  // the first step, fraction 0, comes at once
    w.Step(2);
    const float midway = root->offsetMin().x;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, TarvoConsole::MenuWidth);
    console->ToggleMenu();
    EXPECT_FLOAT_EQ(root->offsetMin().x, midway);  // no jump
    EXPECT_FLOAT_EQ(root->offsetMax().x, midway);
    w.Step(1);
    EXPECT_LT(root->offsetMin().x, midway);
    w.Step(10);
    EXPECT_FLOAT_EQ(root->offsetMin().x, 0);

    Engine::Time::SetTimeScale(0);
    w.Step();  // the frame time of the frame that set the scale is still the old one
    console->ToggleMenu();
    w.Step(20);
    EXPECT_FLOAT_EQ(root->offsetMin().x, 0);
    Engine::Time::SetTimeScale(1);
    w.Step(10);
    EXPECT_FLOAT_EQ(root->offsetMin().x, TarvoConsole::MenuWidth);
    EXPECT_FLOAT_EQ(root->offsetMax().x, TarvoConsole::MenuWidth);
    EXPECT_FLOAT_EQ(root->offsetMax().y, 0);
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole

namespace TarvoGames::TarvoConsole {
namespace {

// Over the game the viewer hangs under the in-game root, outside the module's own object: it must still go
// with the module, or its pop-up would count log lines over every player's screen.
TEST(TarvoConsole, TheLogViewerShowsOverTheGameOnlyWhenItsModuleIsPinned) {
    ConsoleWorld w;
    TarvoConsole* console = w.Boot();
    auto* logs = ConsoleWorld::Module<LogsModule>(*console);
    ASSERT_NE(logs->logViewer.get(), nullptr);
    Engine::SceneObject& viewer = logs->logViewer->sceneObject();
    EXPECT_FALSE(viewer.activeInHierarchy()) << "closed and unpinned at start-up";

    console->ToggleConsole();
    ConsoleWorld::Select(*console, *logs);
    EXPECT_TRUE(viewer.activeInHierarchy());
    console->ToggleConsole();
    EXPECT_FALSE(viewer.activeInHierarchy()) << "closed again, not pinned";

    console->ToggleConsole();
    ConsoleWorld::Select(*console, *logs);
    console->modulePinToggle->SetIsOn(true);
    console->ToggleConsole();
    EXPECT_TRUE(viewer.activeInHierarchy()) << "pinned: over the game";
    EXPECT_EQ(logs->logViewer->GetComponent<Engine::UiRect>()->parentRect(), logs->inGameRoot.get());
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
