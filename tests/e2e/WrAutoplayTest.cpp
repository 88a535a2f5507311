// Every runner level of the build, played headless by the bot from the menu to the win.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/RunWhip.h"

using namespace Engine;

namespace {

// The build indices of the scenes under scenes/wr/, in build order.
std::vector<int> RunnerLevels() {
    std::ifstream in(std::string(WHIP_SOURCE_DIR) + "/assets/build.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    std::vector<int> out;
    std::regex scene("\"([^\"]+\\.scene\\.json)\"");
    int index = 0;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), scene); it != std::sregex_iterator(); ++it, ++index)
        if ((*it)[1].str().rfind("scenes/wr/", 0) == 0) out.push_back(index);
    return out;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A data folder of its own for each run: the level index starts at 0 and the outbox empty.
struct WrAutoplayRun : ::testing::Test {
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/whip-wr-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    WhipRun Play(const std::string& extra) const {
        return RunWhip("--headless --autoplay --trace-events --data-dir '" + dataDir + "' " + extra);
    }
    std::string dataDir;
};

TEST_F(WrAutoplayRun, TheBotWinsEveryRunnerLevelWithinNinetySecondsOfGameTime) {
    std::vector<int> levels = RunnerLevels();
    ASSERT_GE(levels.size(), 4u) << "the build lists the runner levels";
    for (int k : levels) {
        SCOPED_TRACE("build index " + std::to_string(k));
        WhipRun r = Play("--scene-index " + std::to_string(k) + " --seconds 90");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(Count(r.output, "[error]"), 0) << r.output;
        std::smatch won;
        ASSERT_TRUE(std::regex_search(r.output, won, std::regex(R"(\[autoplay\] won in ([0-9.]+) s)"))) << r.output;
        EXPECT_LE(std::stod(won[1].str()), 90.0);
        // It went through the menu, ran, and the finish line's win reached the game flow; leaving play stopped
        // the runner.
        size_t menu = r.output.find("[event] OnMenuEnter");
        size_t play = r.output.find("[event] OnInGameEnter");
        size_t exit = r.output.find("[event] OnInGameExit");
        size_t win = r.output.find("[event] OnWinEnter");
        ASSERT_NE(win, std::string::npos) << r.output;
        EXPECT_LT(menu, play);
        EXPECT_LT(play, exit);
        EXPECT_LT(exit, win);
    }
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
