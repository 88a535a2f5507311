// Every enemy-attack level of the build, played headless by the bot from the menu to the win.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BotRun.h"
#include "tests/support/RunWhip.h"

using namespace Engine;

namespace {

struct WeaAutoplayRun : BotRun {};

TEST_F(WeaAutoplayRun, TheBotWinsEveryEnemyAttackLevelWithinAMinuteOfGameTime) {
    CheckEveryLevelWon("scenes/wea/", 3u, "the build lists the enemy-attack levels", 60.0, [](const WhipRun& r) {
        // It played.
        EXPECT_GE(CountOf(r.output, "[event] OnWhipSlap") + CountOf(r.output, "[event] OnWhipHold"), 1) << r.output;
    });
}

// The bot watches its play as a player would: the whip never slaps or grabs a dead enemy, and no body goes
// through the ground or ends inside it.
TEST_F(WeaAutoplayRun, NoDeadEnemyIsTouchedAndNoBodyEndsBelowTheGround) {
    for (int k : BuildLevelsUnder("scenes/wea/")) {
        SCOPED_TRACE("build index " + std::to_string(k));
        WhipRun r = Play("--scene-index " + std::to_string(k) + " --seconds 60");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_NE(r.output.find("[autoplay] won in"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("after its death"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("below the ground"), std::string::npos) << r.output;
    }
}

// The watch catches a body below the ground: a still one sunk under the first level's field, reported once.
TEST_F(WeaAutoplayRun, ABodyBelowTheGroundIsReported) {
    std::ifstream in(std::string(WHIP_SOURCE_DIR) + "/assets/scenes/wea/Wea01.scene.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    const size_t end = scene.rfind(']');
    ASSERT_NE(end, std::string::npos);
    scene.insert(end, R"(, {"id": "sunk", "name": "Sunk", "position": [2, -1.5, 6], "components": [)"
                      R"({"type": "RigidBody", "fields": {"isKinematic": true}},)"
                      R"({"type": "SphereCollider", "fields": {"radius": 0.3}}]})");
    const std::string file = dataDir + "/Sunk.scene.json";
    std::ofstream(file) << scene;
    WhipRun r = Play("--scene '" + file + "' --seconds 60");
    EXPECT_NE(r.output.find("[autoplay] won in"), std::string::npos) << r.output;
    EXPECT_EQ(CountOf(r.output, "'Sunk' is below the ground (its centre at y -1.50, the ground at 0.00)"), 1) << r.output;
    EXPECT_EQ(CountOf(r.output, "is below the ground"), 1) << r.output;
}

TEST_F(WeaAutoplayRun, TheBotSlapsAndGrabsThroughThePointer) {
    WhipRun r = Play("--scene scenes/wea/Wea03.scene.json --seconds 60");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_GE(CountOf(r.output, "[event] OnWhipSlap"), 2) << r.output;
    EXPECT_GE(CountOf(r.output, "[event] OnWhipHold"), 1) << r.output;
    // A grab ends with the finger lifted: the release follows the last hold.
    EXPECT_LT(r.output.rfind("[event] OnWhipHold"), r.output.rfind("[event] OnInputReleased")) << r.output;
}

TEST_F(WeaAutoplayRun, TheBotsPlayReplaysToTheWinAndTheNextButtonOpensTheNextLevel) {
    // Record the bot's pointer, then replay it with a tap on the win screen's button half a second after the
    // win: the run is the same run (headless runs are), so the win comes again and the tap moves on.
    std::string recording = dataDir + "/bot.input.json";
    WhipRun bot = Play("--scene-index 0 --seconds 60 --record '" + recording + "'");
    std::smatch won;
    ASSERT_TRUE(std::regex_search(bot.output, won, std::regex(R"(\[autoplay\] won in ([0-9.]+) s)"))) << bot.output;
    // The bot's time is game time; hit-stops and the last kill's slow motion hold it back against the frames,
    // by well under a second in a level.
    const int tapFrame = static_cast<int>((std::stod(won[1].str()) + 1.5) * 60);

    std::ifstream in(recording);
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    size_t end = script.rfind(']');
    ASSERT_NE(end, std::string::npos) << script;
    bool empty = script.find('{', script.find('[')) == std::string::npos;
    std::string tap = std::string(empty ? "" : ",") + "{\"frame\": " + std::to_string(tapFrame) +
                      ", \"type\": \"down\", \"x\": 0.5, \"y\": 0.3}, {\"frame\": " + std::to_string(tapFrame + 3) +
                      ", \"type\": \"up\", \"x\": 0.5, \"y\": 0.3}";
    script.insert(end, tap);
    std::string replay = dataDir + "/replay.input.json";
    std::ofstream(replay) << script;

    WhipRun r = RunWhip("--headless --trace-events --scene-index 0 --data-dir '" + dataDir + "/fresh' --input '" +
                        replay + "' --frames " + std::to_string(tapFrame + 30));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    size_t win = r.output.find("[event] OnWinEnter");
    ASSERT_NE(win, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("[event] OnMenuEnter", win), std::string::npos) << "the next level starts at its menu";
}

TEST_F(WeaAutoplayRun, AfterTheLastLevelTheGameGoesOnAtTheFirstAndTheLevelNumberCountsOn) {
    // Every level of the build, whatever its mode: each has its bot.
    const int levels = BuildLevelCount();
    ASSERT_GE(levels, 1);
    std::vector<std::string> wins;
    // Each launch opens the stored level, as a returning player's does.
    for (int run = 0; run <= levels; ++run) {
        WhipRun r = Play("--seconds 60");
        std::smatch won;
        ASSERT_TRUE(std::regex_search(r.output, won, std::regex(R"(\[autoplay\] won in ([0-9.]+) s)"))) << r.output;
        wins.push_back(won[1].str());
    }
    EXPECT_EQ(wins.back(), wins.front()) << "the round after the last level starts at the first level again";
    WhipRun dump = RunWhip("--analytics-dump --data-dir '" + dataDir + "'");
    EXPECT_NE(dump.output.find("\"Start_Level_" + std::to_string(levels) + "\""), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("\"Win_Level_" + std::to_string(levels) + "\""), std::string::npos) << dump.output;
}

TEST_F(WeaAutoplayRun, ARunThatEndsBeforeTheWinSaysTheBotGaveUp) {
    // Half a second: before the first hit, whose hit-stop would hold game time back.
    WhipRun r = Play("--scene-index 0 --seconds 0.5");
    EXPECT_EQ(r.exitCode, 0) << "the frame limit ended the run, not the bot: " << r.output;
    EXPECT_NE(r.output.find("[autoplay] gave up after 0.5 s"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[autoplay] won"), std::string::npos) << r.output;
}

}  // namespace
