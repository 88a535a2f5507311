// Every runner level of the build, played headless by the bot from the menu to the win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/BotRun.h"
#include "tests/support/RunWhip.h"

using namespace Engine;

namespace {

struct WrAutoplayRun : BotRun {};

TEST_F(WrAutoplayRun, TheBotWinsEveryRunnerLevelWithinNinetySecondsOfGameTime) {
    CheckEveryLevelWon("scenes/wr/", 4u, "the build lists the runner levels", 90.0, [](const WhipRun& r) {
        // The finish line's win came after leaving play, which stopped the runner.
        size_t play = r.output.find("[event] OnInGameEnter");
        size_t exit = r.output.find("[event] OnInGameExit");
        size_t win = r.output.find("[event] OnWinEnter");
        EXPECT_LT(play, exit);
        EXPECT_LT(exit, win);
    });
}

TEST_F(WrAutoplayRun, WithoutTheBotNobodyStartsPlayAndNothingIsWon) {
    // No tap on the menu: the run never enters play and nothing is won.
    WhipRun r = RunWhip("--headless --trace-events --data-dir '" + dataDir + "' --scene scenes/wr/Wr01.scene.json --seconds 5");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[event] OnMenuEnter"), std::string::npos);
    EXPECT_EQ(r.output.find("[event] OnInGameEnter"), std::string::npos);
    EXPECT_EQ(r.output.find("[event] OnWinEnter"), std::string::npos);
}

TEST_F(WrAutoplayRun, ARunThatEndsBeforeTheFinishSaysTheBotGaveUp) {
    WhipRun r = Play("--scene scenes/wr/Wr01.scene.json --seconds 2");
    EXPECT_EQ(r.exitCode, 0) << "the frame limit ended the run, not the bot: " << r.output;
    EXPECT_NE(r.output.find("[autoplay] gave up after 2.0 s"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[autoplay] won"), std::string::npos) << r.output;
}

}  // namespace
