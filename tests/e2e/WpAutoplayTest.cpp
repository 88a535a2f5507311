// Every puzzle level of the build, played headless by the bot from the menu to the win.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/BotRun.h"
#include "tests/support/RunWhip.h"

using namespace Engine;

namespace {

struct WpAutoplayRun : BotRun {};

TEST_F(WpAutoplayRun, TheBotWinsEveryPuzzleLevelWithinAMinuteOfGameTime) {
    std::vector<int> levels = BuildLevelsUnder("scenes/wp/");
    // One level for each idea: a bomb on a group, a rock rolled into a pair, a lever's cage, a crate in the way.
    ASSERT_GE(levels.size(), 4u) << "the build lists the puzzle levels";
    for (int k : levels) {
        SCOPED_TRACE("build index " + std::to_string(k));
        WhipRun r = Play("--scene-index " + std::to_string(k) + " --seconds 60");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(CountOf(r.output, "[error]"), 0) << r.output;
        std::smatch won;
        ASSERT_TRUE(std::regex_search(r.output, won, std::regex(R"(\[autoplay\] won in ([0-9.]+) s)"))) << r.output;
        EXPECT_LE(std::stod(won[1].str()), 60.0);
        // It went through the menu, played with the whip, and the level's win reached the game flow.
        size_t menu = r.output.find("[event] OnMenuEnter");
        size_t play = r.output.find("[event] OnInGameEnter");
        size_t win = r.output.find("[event] OnWinEnter");
        ASSERT_NE(win, std::string::npos) << r.output;
        EXPECT_LT(menu, play);
        EXPECT_LT(play, win);
        EXPECT_GE(CountOf(r.output, "[event] OnWhipSlap") + CountOf(r.output, "[event] OnWhipHold"), 1) << r.output;
    }
}

}  // namespace
