// The shared data layer wired in a scene file and run by the whip binary.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunWhip.h"

using namespace Engine;

namespace {

// The lines of output that start with one of the prefixes, in order.
std::vector<std::string> LinesStartingWith(const std::string& output, const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        for (const std::string& p : prefixes)
            if (line.rfind(p, 0) == 0) out.push_back(line);
    return out;
}

const std::string kScene = "--headless --scene scenes/examples/DataBankToggle.scene.json";

}  // namespace

// A Timer toggles a shared bool every half second (frames 31, 61, 91, 121); a BoolScriptableDataListener
// turns each change into its OnTrue or OnFalse calls of Logger.Log.
TEST(DataBankScene, AListenerTurnsEachToggleIntoItsTrueOrFalseCallbacks) {
    WhipRun r = RunWhip(kScene + " --frames 130");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(LinesStartingWith(r.output, {"[log] ", "[error] "}),
              (std::vector<std::string>{"[log] flag on", "[log] flag off", "[log] flag on", "[log] flag off"}))
        << r.output;

    WhipRun early = RunWhip(kScene + " --frames 30");
    EXPECT_EQ(LinesStartingWith(early.output, {"[log] "}), std::vector<std::string>{}) << early.output;
}

// --trace-events shows each raise by the asset's name: the value's first write when the asset loads, then
// each change, each before the calls it causes.
TEST(DataBankScene, TraceEventsShowsEveryRaiseByTheAssetsName) {
    WhipRun r = RunWhip(kScene + " --frames 70 --trace-events");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(LinesStartingWith(r.output, {"[log] ", "[event] "}),
              (std::vector<std::string>{"[event] DataBankFlag", "[event] DataBankFlag", "[log] flag on",
                                        "[event] DataBankFlag", "[log] flag off"}))
        << r.output;

    WhipRun quiet = RunWhip(kScene + " --frames 70");
    EXPECT_EQ(LinesStartingWith(quiet.output, {"[event] "}), std::vector<std::string>{}) << "off unless asked";
}
