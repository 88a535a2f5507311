// Every puzzle level of the build, played headless by the bot from the menu to the win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/BotRun.h"
#include "tests/support/RunWhip.h"

using namespace Engine;

namespace {

struct WpAutoplayRun : BotRun {};

TEST_F(WpAutoplayRun, TheBotWinsEveryPuzzleLevelWithinAMinuteOfGameTime) {
    // One level for each idea: a bomb on a group, a rock rolled into a pair, a lever's cage, a crate in the way.
    CheckEveryLevelWon("scenes/wp/", 4u, "the build lists the puzzle levels", 60.0, [](const WhipRun& r) {
        // It played with the whip.
        EXPECT_GE(CountOf(r.output, "[event] OnWhipSlap") + CountOf(r.output, "[event] OnWhipHold"), 1) << r.output;
    });
}

}  // namespace
