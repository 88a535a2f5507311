// --input replays a script and --record writes what a run saw, in the same form.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/RunWhip.h"

using namespace Engine;

namespace {
// A file that cannot be opened gives an empty string, so a recording that was not written fails in
// the searches of the caller.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// Blanks go everywhere, inside quoted strings too, so recordings compare by content whatever their
// layout.
std::string Squeeze(std::string s) {
    std::erase_if(s, [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
    return s;
}
}  // namespace

TEST(ScriptedInput, ARecordedRunReplaysToTheSameRecording) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char dir[] = "/tmp/whip-input-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string script = std::string(dir) + "/in.json", first = std::string(dir) + "/first.json",
                second = std::string(dir) + "/second.json";
    std::ofstream(script) << R"({"events": [{"frame": 3, "type": "down", "x": 0.5, "y": 0.4},
        {"frame": 5, "type": "move", "x": 0.6, "y": 0.45}, {"frame": 8, "type": "up", "x": 0.6, "y": 0.45},
        {"frame": 9, "type": "key", "key": "Escape"}]})";
    // The first run turns the handwritten script into a recording, the second replays that
    // recording. Twelve frames reach past the last event, at frame 9.
    ASSERT_EQ(RunWhip("--headless --frames 12 --input " + script + " --record " + first).exitCode, 0);
    ASSERT_EQ(RunWhip("--headless --frames 12 --input " + first + " --record " + second).exitCode, 0);
    std::string a = Read(first), b = Read(second);
    // Two empty recordings would compare equal, so the content is checked first.
    EXPECT_NE(a.find("\"down\""), std::string::npos) << a;
    EXPECT_NE(a.find("Escape"), std::string::npos) << a;
    EXPECT_EQ(Squeeze(a), Squeeze(b));
}

TEST(ScriptedInput, ABrokenScriptIsRefusedWithItsPlace) {
    char dir[] = "/tmp/whip-input-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string script = std::string(dir) + "/bad.json";
    // A frame of 0.5 is not a whole number; the event is the first in the list, hence events[0] in
    // the message.
    std::ofstream(script) << R"({"events": [{"frame": 0.5, "type": "down", "x": 0.5, "y": 0.4}]})";
    WhipRun r = RunWhip("--headless --frames 5 --input " + script);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("events[0]"), std::string::npos) << r.output;
}
