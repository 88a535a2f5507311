#include "game/sdk/TarvoGamesLog.h"

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using namespace TarvoGames;

TEST(TarvoGamesLog, FormatFillsNumberedItemsAndLeavesTheRestAsWritten) {
    struct Case {
        const char* format;
        std::initializer_list<std::string_view> args;
        const char* out;
    };
    for (Case c : {Case{"[Madrigo] Instantiating {0}", {"TarvoGames.LocalAnalytics"}, "[Madrigo] Instantiating TarvoGames.LocalAnalytics"},
                   Case{"{1} then {0}", {"a", "b"}, "b then a"},
                   Case{"{0} and {1}", {"only"}, "only and {1}"},
                   Case{"{x} {} {", {"a"}, "{x} {} {"}})
        EXPECT_EQ(TarvoGamesLog::Format(c.format, c.args), c.out) << c.format;
}

TEST(TarvoGamesLog, PlainMessagesAreWrittenAsTheyAreAndDebugOnlyWhenEnabled) {
    Engine::TestWorld w;
    TarvoGamesLog::debugEnabled = true;
    TarvoGamesLog::Debug("braces {0} stay");
    TarvoGamesLog::debugEnabled = false;
    TarvoGamesLog::Debug("hidden");
    TarvoGamesLog::DebugFormat("hidden {0}", {"too"});
    TarvoGamesLog::Warning("shown {0}");
    TarvoGamesLog::Error("failed");
    TarvoGamesLog::debugEnabled = true;
    EXPECT_EQ(w.lines(), (std::vector<std::string>{"[info] braces {0} stay", "[warning] shown {0}", "[error] failed"}));
}
