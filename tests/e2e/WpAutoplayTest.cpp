// Every puzzle level of the build, played headless by the bot from the menu to the win.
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

// The build indices of the scenes under scenes/wp/, in build order.
std::vector<int> PuzzleLevels() {
    std::ifstream in(std::string(WHIP_SOURCE_DIR) + "/assets/build.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    std::vector<int> out;
    std::regex scene("\"([^\"]+\\.scene\\.json)\"");
    int index = 0;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), scene); it != std::sregex_iterator(); ++it, ++index)
        if ((*it)[1].str().rfind("scenes/wp/", 0) == 0) out.push_back(index);
    return out;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A data folder of its own for each run: the level index starts at 0 and the outbox empty.
struct WpAutoplayRun : ::testing::Test {
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/whip-wp-e2e-XXXXXX";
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

TEST_F(WpAutoplayRun, TheBotWinsEveryPuzzleLevelWithinAMinuteOfGameTime) {
    std::vector<int> levels = PuzzleLevels();
    // One level for each idea: a bomb on a group, a rock rolled into a pair, a lever's cage, a crate in the way.
    ASSERT_GE(levels.size(), 4u) << "the build lists the puzzle levels";
    for (int k : levels) {
        SCOPED_TRACE("build index " + std::to_string(k));
        WhipRun r = Play("--scene-index " + std::to_string(k) + " --seconds 60");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(Count(r.output, "[error]"), 0) << r.output;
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
        EXPECT_GE(Count(r.output, "[event] OnWhipSlap") + Count(r.output, "[event] OnWhipHold"), 1) << r.output;
    }
}

}  // namespace
