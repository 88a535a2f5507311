/*
 * Checks how SDK messages are formatted, filtered and written to the engine's log. Formatting is
 * tested on its own with a table of cases, filtering through the lines a test world collects, and
 * stack traces through captured standard output. The debug switch and the engine's stack trace
 * setting are static and shared, so the tests that change them set them again at the end.
 */
#include "game/sdk/TarvoGamesLog.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

using namespace TarvoGames;

TEST(TarvoGamesLog, FormatFillsNumberedItemsAndLeavesTheRestAsWritten) {
    struct Case {
        const char* format;
        std::initializer_list<std::string_view> args;
        const char* out;
    };
    // Items are picked by number, not by position, so "{1} then {0}" gives "b then a". An item
    // without an argument, such as {1} with one argument, and braces without a number stay in the
    // text.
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
    // Written while debug is off: the switch holds back only the debug calls, and a plain message
    // keeps its braces.
    TarvoGamesLog::Warning("shown {0}");
    TarvoGamesLog::Error("failed");
    TarvoGamesLog::debugEnabled = true;
    EXPECT_EQ(w.lines(), (std::vector<std::string>{"[info] braces {0} stay", "[warning] shown {0}", "[error] failed"}));
}

// Only the SDK's own errors carry a trace: the engine's setting is the same after an SDK message as before it.
TEST(TarvoGamesLog, AnErrorCarriesATraceAndPutsBackTheLogsStackTraceSetting) {
    Engine::Log::SetStackTraceOnError(false);
    // The trace is looked for in the text as printed, so both errors are written while standard
    // output is captured.
    testing::internal::CaptureStdout();
    TarvoGamesLog::Error("sdk failed");
    Engine::Log::Error("engine failed");
    std::string out = testing::internal::GetCapturedStdout();
    size_t sdk = out.find("[error] sdk failed\n");
    size_t engine = out.find("[error] engine failed\n");
    ASSERT_NE(sdk, std::string::npos) << out;
    ASSERT_NE(engine, std::string::npos) << out;
    const std::string sdkLine = "[error] sdk failed\n";
    // Compares the seven characters right after the SDK's line, which is where the first trace
    // line begins.
    EXPECT_EQ(out.compare(sdk + sdkLine.size(), 7, "    at "), 0) << "the SDK's error has a trace:\n" << out;
    // Takes everything from the engine's error to the end of the output, so even one trace line
    // after it would fail.
    EXPECT_EQ(out.substr(engine), "[error] engine failed\n") << "the engine's error has none:\n" << out;

    // The same check from the other starting value: an error that simply switched the setting off
    // afterwards would pass the first half but not this one.
    Engine::Log::SetStackTraceOnError(true);
    TarvoGamesLog::Warning("sdk warned");
    TarvoGamesLog::Error("sdk failed again");
    EXPECT_TRUE(Engine::Log::StackTraceOnError());
    Engine::Log::SetStackTraceOnError(false);
}
