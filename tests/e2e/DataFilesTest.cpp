// Hand-written data files run by the whip binary, and checked by whip --validate.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "tests/support/RunWhip.h"

using namespace Engine;

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character after each match, so overlapping matches would count too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(DataFiles, ATimerCallsTheLoggerWithItsConstantAtTheRightFrame) {
    // Ends in a space so that each run appends its own frame count.
    const std::string run = "--headless --scene scenes/examples/TimerLog.scene.json --frames ";
    // The timers start in frame 1: one second later is frame 61, every half second frames 31, 61, 91.
    WhipRun before = RunWhip(run + "60");
    EXPECT_EQ(before.exitCode, 0) << before.output;
    EXPECT_EQ(Count(before.output, "[log] one second after Start"), 0) << before.output;
    // After 60 frames the repeating timer has fired at frame 31 alone, as its second call is due
    // at 61.
    EXPECT_EQ(Count(before.output, "[log] every half second"), 1) << before.output;

    WhipRun at = RunWhip(run + "61");
    // One frame more than the run before, which pins the call to frame 61 exactly.
    EXPECT_EQ(Count(at.output, "[log] one second after Start"), 1) << at.output;

    WhipRun longer = RunWhip(run + "120");
    EXPECT_EQ(longer.exitCode, 0);
    EXPECT_EQ(Count(longer.output, "[log] one second after Start"), 1) << longer.output;
    // Frames 31, 61 and 91 make three. The fourth call would come at 121, just past the end, while
    // the one-second timer has not repeated.
    EXPECT_EQ(Count(longer.output, "[log] every half second"), 3) << longer.output;
}

TEST(DataFiles, ValidateListsEachFaultOfABrokenSceneWithItsPlace) {
    WhipRun good = RunWhip("--validate scenes/examples/TimerLog.scene.json");
    EXPECT_EQ(good.exitCode, 0) << good.output;
    EXPECT_NE(good.output.find("no errors"), std::string::npos) << good.output;

    WhipRun r = RunWhip("--validate tests/data/BrokenTimerLog.scene.json");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    const std::string file = "[error] tests/data/BrokenTimerLog.scene.json: ";
    // One row for each fault, given as the object's path, then the component and field. The faults
    // lie in different objects, so validation has to go on after the first one it finds.
    for (const std::string& fault : {
             file + "Log: components[0]: unknown type 'Loger'",
             file + "Timers/Once: Timer.delay: expected a number, got \"one\"",
             file + "Timers/Once: Timer.onElapsed[0].target: wrong-typed reference: 'log' (Log) has no Logger",
             file + "Timers/Often: Timer: unknown field 'interval'",
             file + "Timers/Often: Timer.onElapsed[0].target: dangling reference 'logger'",
             file + "Timers/Often: Timer.onElapsed[1].method: unknown method: Timer has no method 'Log'",
         })
        EXPECT_NE(r.output.find(fault), std::string::npos) << "missing: " << fault << "\nin:\n" << r.output;
    // The total matches the six rows above. A fault added to the data file needs a new row and a
    // new count here.
    EXPECT_NE(r.output.find("6 errors in 1 file"), std::string::npos) << r.output;
}

TEST(DataFiles, ABrokenSceneIsNotRun) {
    WhipRun r = RunWhip("--headless --scene tests/data/BrokenTimerLog.scene.json --frames 120");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("scene tests/data/BrokenTimerLog.scene.json was not loaded: 6 errors"), std::string::npos)
        << r.output;
    // A scene with errors is refused whole, so no timer in it gets to log.
    EXPECT_EQ(r.output.find("[log]"), std::string::npos) << r.output;
}

// Menu nests Play, which nests Menu: entering either would never end.
TEST(DataFiles, AStateNestingCycleIsRefusedAndItsSceneNotRun) {
    // The error names the asset where the cycle was found, not the scene that was validated, and
    // repeats the first state at the end to show the loop closing.
    const std::string cycle = "[error] tests/data/NestedCycle/Menu.asset.json: stateBehaviours: NestedState entries "
                              "nest states in a cycle: Menu -> Play -> Menu";
    WhipRun v = RunWhip("--validate tests/data/NestedCycle/NestedCycle.scene.json");
    EXPECT_EQ(v.exitCode, 1) << v.output;
    EXPECT_NE(v.output.find(cycle), std::string::npos) << v.output;

    // Events are traced so that their absence below means something: without the flag none would
    // be printed in any case.
    WhipRun r = RunWhip("--headless --trace-events --scene tests/data/NestedCycle/NestedCycle.scene.json --frames 30");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(cycle), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scene tests/data/NestedCycle/NestedCycle.scene.json was not loaded"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("[event]"), std::string::npos) << r.output;
}

TEST(DataFiles, ValidateOfAMissingFileFails) {
    WhipRun r = RunWhip("--validate scenes/NoSuch.scene.json");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("scenes/NoSuch.scene.json: missing file"), std::string::npos) << r.output;
}

// Every scene of the build is a level a player can play and leave: "Next" never opens a dead end.
TEST(DataFiles, TheBuildListHoldsOnlyPlayableLevels) {
    WhipRun r = RunWhip("--validate tests/data/BuildList/build.json");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    const std::string file = "[error] tests/data/BuildList/build.json: ";
    // Indexes count from zero, and entry 0 is the playable level. An unplayable scene is reported
    // against the build list, at the entry that names it.
    for (const std::string& fault : {
             file + "scenes[1]: scene './NoCamera.scene.json' has no main camera",
             file + "scenes[2]: scene './NoLevelManager.scene.json' has no LevelManager",
             file + "scenes[3]: scene './Broken.scene.json' does not load",
         })
        EXPECT_NE(r.output.find(fault), std::string::npos) << "missing: " << fault << "\nin:\n" << r.output;
    EXPECT_EQ(r.output.find("scenes[0]"), std::string::npos) << "the playable level passes: " << r.output;
    EXPECT_NE(r.output.find("3 errors in 1 file"), std::string::npos) << r.output;
}

// A tap must feel instant: the shipped whip's pull-back and strike together land within 0.15 s of the press.
TEST(DataFiles, TheShippedWhipsStrikeLandsWithinPointOneFiveSecondsOfThePress) {
    // Reads the rig's template straight from the source tree, so the timing is checked without
    // running the game.
    std::ifstream in(std::string(WHIP_SOURCE_DIR) + "/assets/templates/WhipRig.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Finds the first occurrence of the field and reads digits and points, with no sign or
    // exponent. A missing field fails the expectation and counts as 1.0, which also breaks the
    // 0.15 limit instead of passing as zero.
    auto number = [&](const std::string& field) {
        std::smatch m;
        EXPECT_TRUE(std::regex_search(text, m, std::regex("\"" + field + "\":\\s*([0-9.]+)"))) << field;
        return m.empty() ? 1.0 : std::stod(m[1].str());
    };
    // The small tolerance absorbs binary rounding: 0.05 + 0.1 comes out slightly above 0.15 in
    // doubles.
    EXPECT_LE(number("timePullingBack") + number("timeWhiping"), 0.15 + 1e-9);
}

// Everything the game ships must load: a designer's broken file is caught here, not by a player.
TEST(DataFiles, EveryShippedDataFileValidates) {
    // Without a path, --validate is expected to cover the shipped data, so a new file needs no
    // entry here.
    WhipRun r = RunWhip("--validate");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("no errors"), std::string::npos) << r.output;
}
