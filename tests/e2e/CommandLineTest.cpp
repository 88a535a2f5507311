// The whip binary as designers and scripts run it.
#include <gtest/gtest.h>

#include "tests/support/RunWhip.h"

using namespace Engine;

TEST(CommandLine, HeadlessRunsForFramesOrSecondsAndExitsZero) {
    EXPECT_EQ(RunWhip("--headless --frames 30").exitCode, 0);
    // Half a second in steps of 0.02 s is 25 frames.
    EXPECT_EQ(RunWhip("--headless --seconds 0.5 --dt 0.02").exitCode, 0);
}

TEST(CommandLine, HelpListsTheOptions) {
    WhipRun r = RunWhip("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* flag : {"--headless", "--frames", "--seconds", "--scene-index", "--data-dir", "--validate"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

TEST(CommandLine, BadArgumentsExitTwoWithOneLineReason) {
    struct Case { const char* args; const char* says; };
    // Each row pairs arguments with a fragment its message must hold: an unreadable number, a
    // malformed size, an unknown flag, two options that exclude each other, and one that lacks its
    // companion.
    for (Case c : {Case{"--headless --frames nope", "--frames"}, Case{"--headless --screen 10by20", "--screen"},
                   Case{"--no-such-flag", "no-such-flag"}, Case{"--headless --frames 3 --seconds 1", "excludes"},
                   Case{"--headless --screenshot x.png", "--at-frame"}}) {
        WhipRun r = RunWhip(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << " said: " << r.output;
        // Exactly one newline, so a usage text printed along with the reason would fail here.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.args << " said: " << r.output;
    }
}

TEST(CommandLine, AnIndexOutsideTheBuildFails) {
    // The number itself is well formed and fails against the build's scene list, hence exit 1
    // rather than the 2 of bad arguments.
    WhipRun r = RunWhip("--headless --frames 1 --scene-index 99");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("outside the build"), std::string::npos) << r.output;
}
