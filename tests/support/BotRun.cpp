/*
 * Starts the whip binary with its bot at play and judges each run by its exit code and printed
 * text alone. CheckEveryLevelWon picks build indices out of assets/build.json and plays each in a
 * process of its own. Each result goes through the shared checks first, then through the caller's.
 */
#include "tests/support/BotRun.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace Engine {

namespace {

std::string BuildList() {
    std::ifstream in(std::string(WHIP_SOURCE_DIR) + "/assets/build.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Matches quoted strings in the raw text instead of parsing JSON; group 1 is the path without its
// quotes. Static because a sregex_iterator keeps a pointer to its regex.
const std::regex& SceneEntry() {
    static const std::regex scene("\"([^\"]+\\.scene\\.json)\"");
    return scene;
}

}  // namespace

WhipRun BotRun::Play(const std::string& extra) const {
    return RunWhip("--headless --autoplay --trace-events --data-dir '" + dataDir + "' " + extra);
}

void BotRun::CheckWonThroughTheMenu(const WhipRun& r, double seconds) {
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(CountOf(r.output, "[error]"), 0) << r.output;
    std::smatch won;
    ASSERT_TRUE(std::regex_search(r.output, won, std::regex(R"(\[autoplay\] won in ([0-9.]+) s)"))) << r.output;
    EXPECT_LE(std::stod(won[1].str()), seconds);
    size_t menu = r.output.find("[event] OnMenuEnter");
    size_t play = r.output.find("[event] OnInGameEnter");
    size_t win = r.output.find("[event] OnWinEnter");
    // npos is the largest size_t, so an absent menu or play event already fails a comparison
    // below; only an absent win would pass them, hence its own check.
    ASSERT_NE(win, std::string::npos) << r.output;
    EXPECT_LT(menu, play);
    EXPECT_LT(play, win);
}

void BotRun::CheckEveryLevelWon(const std::string& folder, size_t atLeast, const std::string& what, double seconds,
                                const std::function<void(const WhipRun&)>& more) const {
    std::vector<int> levels = BuildLevelsUnder(folder);
    // With an empty list the loop below would check nothing and pass.
    ASSERT_GE(levels.size(), atLeast) << what;
    for (int k : levels) {
        SCOPED_TRACE("build index " + std::to_string(k));
        // The run ends at the time given; a win ends it sooner.
        WhipRun r = Play("--scene-index " + std::to_string(k) + " --seconds " + std::to_string(static_cast<int>(seconds)));
        ASSERT_NO_FATAL_FAILURE(CheckWonThroughTheMenu(r, seconds));
        more(r);
    }
}

std::vector<int> BuildLevelsUnder(const std::string& folder) {
    std::string s = BuildList();
    std::vector<int> out;
    int index = 0;
    // The index counts every scene, matching or not: if only the second scene listed is under
    // folder, the result is {1}.
    for (auto it = std::sregex_iterator(s.begin(), s.end(), SceneEntry()); it != std::sregex_iterator(); ++it, ++index)
        if ((*it)[1].str().rfind(folder, 0) == 0) out.push_back(index);
    return out;
}

int BuildLevelCount() {
    std::string s = BuildList();
    return static_cast<int>(std::distance(std::sregex_iterator(s.begin(), s.end(), SceneEntry()), std::sregex_iterator()));
}

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace Engine
