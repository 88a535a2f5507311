// The log viewer and the system page inside the shipped console.
#include "game/console/panels/LogViewer.h"

#include <gtest/gtest.h>

#include "engine/platform/DeviceInfo.h"
#include "game/console/core/LogsModule.h"
#include "game/console/core/SystemInfoModule.h"
#include "game/console/panels/SystemInfo.h"
#include "tests/game/console/core/ConsoleTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace TarvoGames::TarvoConsole {
namespace {

TEST(LogViewer, KeepsTheNewestLinesAndCountsThoseLoggedWhileHiddenAndPinned) {
    ConsoleWorld w;
    TarvoConsole* console = w.Boot();
    auto* logs = ConsoleWorld::Module<LogsModule>(*console);
    auto* viewer = dynamic_cast<LogViewer*>(logs->logViewer.get());
    ASSERT_NE(viewer, nullptr);
    console->ToggleConsole();
    // The page has to be on screen while the lines arrive, so that they count as seen and the
    // unseen count stays 0.
    ConsoleWorld::Select(*console, *logs);
    for (int i = 0; i < 250; ++i) Engine::Log::Info("line " + std::to_string(i));
    Engine::Log::Error("broken");
    w.Step();
    EXPECT_EQ(viewer->keptLines(), viewer->maxLines);
    EXPECT_EQ(viewer->line(0), "line 51");  // the oldest went first
    EXPECT_EQ(viewer->line(viewer->maxLines - 1), "broken");
    EXPECT_EQ(viewer->unseenLines(), 0);

    // The pin is set before the console closes, because it is what keeps the log on screen as a
    // pop-up.
    console->modulePinToggle->SetIsOn(true);
    console->ToggleConsole();  // pinned over the game: the window hides, the pop-up counts
    EXPECT_FALSE(viewer->IsLogWindowVisible());
    // The lower edge is anchored at 80 percent of the parent's height, near the top of the screen
    // area.
    EXPECT_FLOAT_EQ(viewer->logWindow->anchorMin.y, 0.8f);
    EXPECT_TRUE(logs->closeButton->sceneObject().activeSelf());
    Engine::Log::Warning("w1");
    Engine::Log::Info("i2");
    w.Step();
    EXPECT_EQ(viewer->unseenLines(), 2);
    EXPECT_TRUE(viewer->popup->sceneObject().activeSelf());
    EXPECT_EQ(viewer->popupText->text, "2 new");

    // Nothing logged: a frame allocates nothing.
    w.Step(3);
    // The frames before this let work left over from the last two lines finish, so the scope
    // counts idle frames alone.
    Engine::AllocationScope scope;
    w.Step(5);
    EXPECT_EQ(scope.allocations(), 0);
}

// A line logged in play (a hit's message, the console closed) goes into room the viewer made at start:
// once the ring has gone round, more lines allocate nothing, and the console opened shows the newest.
TEST(LogViewer, LinesLoggedInPlayAllocateNothingOnceTheRingHasGoneRound) {
    ConsoleWorld w;
    TarvoConsole* console = w.Boot();
    auto* viewer = dynamic_cast<LogViewer*>(ConsoleWorld::Module<LogsModule>(*console)->logViewer.get());
    ASSERT_NE(viewer, nullptr);
    const std::string longLine(120, 'x');
    auto logRound = [&](char tag) {
        // One line more than the ring holds is logged, counting the tagged one, so every slot has
        // been written at least once.
        for (int i = 0; i < viewer->maxLines; ++i) {
            // These lines have 100 characters and the measured ones 120. Slots that had merely
            // grown to fit the first round would have to allocate again.
            Engine::Log::Info(std::string_view(longLine).substr(0, 100));
            // Stepping on every seventh line makes the viewer take in several lines per frame as
            // well as single ones.
            if (i % 7 == 0) w.Step();
        }
        Engine::Log::Info(std::string(1, tag) + " last");
        w.Step();
    };
    logRound('a');
    // Capturing and echoing are stopped before the scope opens, so that it measures the log and
    // the viewer and not the test's own record of lines.
    w.StopCapturingLines();
    Engine::Log::SetEcho(false);
    Engine::AllocationScope scope;
    for (int i = 0; i < 20; ++i) {
        // A view of the existing string, so the call itself builds no temporary inside the
        // measured scope.
        Engine::Log::Info(std::string_view(longLine));
        w.Step();
    }
    // Read before the console opens, since opening it is not part of what must be free of
    // allocations.
    EXPECT_EQ(scope.allocations(), 0);
    console->ToggleConsole();
    ConsoleWorld::Select(*console, *ConsoleWorld::Module<LogsModule>(*console));
    w.Step();
    EXPECT_EQ(viewer->line(viewer->maxLines - 1), longLine);
    // The 20 long lines fill the last 20 places, from maxLines - 20 to maxLines - 1, so the tagged
    // line sits just before them.
    EXPECT_EQ(viewer->line(viewer->maxLines - 21), "a last");
}

TEST(SystemInfo, ListsDeviceAndGraphicsInOrderWithAHashedId) {
    const std::string raw = "0123456789abcdef0123456789abcdef";
    const std::string id = Engine::DeviceInfo::HashMachineId(raw);
    EXPECT_EQ(id.size(), 32u);
    // The hash is as long as the raw id, so the length alone would not show that the id was
    // replaced.
    EXPECT_NE(id, raw);
    EXPECT_EQ(id, Engine::DeviceInfo::HashMachineId(raw));
    EXPECT_NE(id, Engine::DeviceInfo::HashMachineId(raw + "0"));
    // An empty id stays empty and is not turned into a hash that looks like a real one.
    EXPECT_EQ(Engine::DeviceInfo::HashMachineId(""), "");

    ConsoleWorld w;
    TarvoConsole* console = w.Boot();
    auto* module = ConsoleWorld::Module<SystemInfoModule>(*console);
    auto* page = module->GetComponent<SystemInfo>();
    ASSERT_NE(page, nullptr);
    std::vector<std::string> lines;
    // Each entry is cut at " : " to leave its caption. A heading has no separator: find returns
    // npos and substr then keeps the whole text. "Name" and "Type" occur under both headings, so
    // the order is what tells them apart.
    for (Engine::Text* t : page->contentRoot->sceneObject().GetComponentsInChildren<Engine::Text>(true))
        lines.push_back(t->text.substr(0, t->text.find(" : ")));
    EXPECT_EQ(lines, (std::vector<std::string>{"Device", "Model", "Name", "Type", "ID", "Graphics", "Name", "Type",
                                               "Vendor", "Version", "Memory", "Multithreaded", "Shader Level"}));
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
