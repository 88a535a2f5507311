// A level scene with the game-flow template, played headless: the menu, a tap, the level, a win.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/StoredSettings.h"
#include "tests/support/RunWhip.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

// A data folder of its own for each test, so stored settings and the outbox start empty.
struct GameFlowRun : ::testing::Test {
    // The example level: its timer asks for the win one second (60 frames) after Start.
    WhipRun Play(const std::string& extra) const {
        return RunWhip("--headless --scene scenes/examples/GameFlow.scene.json --trace-events --data-dir '" + dataDir +
                       "' " + extra);
    }
    std::string Outbox() const { return RunWhip("--analytics-dump --data-dir '" + dataDir + "'").output; }
    static std::string Progression(const std::string& name) {
        return "\"kind\":\"progression\",\"name\":\"" + name + "\"";
    }
    static bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

    Testing::TempDir data{"whip-flow-e2e"};
    std::string dataDir = data.Text();
};

TEST_F(GameFlowRun, ATapOnTheMenuStartsTheLevelAndTheWinIsReportedAndStored) {
    WhipRun run = Play("--input tests/data/GameFlowTapMenu.input.json --frames 90");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const size_t menu = run.output.find("[event] OnMenuEnter\n");
    const size_t inGame = run.output.find("[event] OnInGameEnter\n");
    const size_t win = run.output.find("[event] OnWinEnter\n");
    ASSERT_NE(menu, std::string::npos) << run.output;
    ASSERT_NE(inGame, std::string::npos) << run.output;
    ASSERT_NE(win, std::string::npos) << run.output;
    EXPECT_LT(menu, inGame);
    EXPECT_LT(inGame, win);
    EXPECT_FALSE(Has(run.output, "[error]")) << run.output;

    std::string outbox = Outbox();
    EXPECT_TRUE(Has(outbox, Progression("Start_Level_0"))) << outbox;
    EXPECT_TRUE(Has(outbox, Progression("Win_Level_0"))) << outbox;
    StoredSettings::OpenAt(dataDir);
    EXPECT_EQ(StoredSettings::GetInt("LevelID", -1), 1);
    StoredSettings::Close();

    // The stored index is 1: the next start of a level reports level 1 (no win this time).
    WhipRun again = Play("--input tests/data/GameFlowTapMenu.input.json --frames 30");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_FALSE(Has(again.output, "[event] OnWinEnter")) << again.output;
    outbox = Outbox();
    EXPECT_TRUE(Has(outbox, Progression("Start_Level_1"))) << outbox;
    EXPECT_FALSE(Has(outbox, Progression("Win_Level_1"))) << outbox;
}

TEST_F(GameFlowRun, AtLaunchTheStoredLevelPicksTheSceneModuloTheBuild) {
    ASSERT_EQ(Play("--input tests/data/GameFlowTapMenu.input.json --frames 90").exitCode, 0);
    // The stored index is now 1; whatever the build's scene count, it opens one of its scenes.
    WhipRun launch = RunWhip("--headless --frames 2 --data-dir '" + dataDir + "'");
    EXPECT_EQ(launch.exitCode, 0) << launch.output;
    EXPECT_FALSE(Has(launch.output, "[error]")) << launch.output;
    // --scene-index still says which scene, and is still checked against the build.
    WhipRun outside = RunWhip("--headless --frames 2 --scene-index 1000 --data-dir '" + dataDir + "'");
    EXPECT_EQ(outside.exitCode, 1);
    EXPECT_TRUE(Has(outside.output, "outside the build")) << outside.output;
}

TEST_F(GameFlowRun, WithoutATapTheMenuStaysAndTheWinRequestIsIgnored) {
    WhipRun run = Play("--frames 90");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run.output, "[event] OnMenuEnter")) << run.output;
    EXPECT_FALSE(Has(run.output, "[event] OnInGameEnter")) << run.output;
    EXPECT_FALSE(Has(run.output, "[event] OnWinEnter")) << run.output;
    EXPECT_FALSE(Has(Outbox(), "\"kind\":\"progression\""));
}

}  // namespace
