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

const std::regex& SceneEntry() {
    static const std::regex scene("\"([^\"]+\\.scene\\.json)\"");
    return scene;
}

}  // namespace

WhipRun BotRun::Play(const std::string& extra) const {
    return RunWhip("--headless --autoplay --trace-events --data-dir '" + dataDir + "' " + extra);
}

std::vector<int> BuildLevelsUnder(const std::string& folder) {
    std::string s = BuildList();
    std::vector<int> out;
    int index = 0;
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
