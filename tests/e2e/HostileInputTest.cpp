// Files and command lines that a typo, a corrupt download or a fuzzer produces: each gets a clear error and
// exit 1 or 2, never a crash or a hang. The inputs are kept in tests/data/hostile/.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/RunWhip.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

namespace fs = std::filesystem;

// Ends in a slash, since the tests append bare file names to it.
const std::string kHostile = std::string(WHIP_SOURCE_DIR) + "/tests/data/hostile/";

using Testing::TempDir;

TEST(HostileInput, BrokenDataFilesAreRefusedWithTheirPlace) {
    struct Row {
        const char* file;
        const char* says;
    };
    // Each row gives a file and a fragment of its error. NumberOverflow is matched by the position
    // after its name rather than by the wording of the message.
    for (Row row : {Row{"DeepNesting.scene.json", "nesting deeper than 256 levels"},
                    Row{"NumberOverflow.scene.json", "NumberOverflow.scene.json:2:"},
                    Row{"FloatOutOfRange.scene.json", "Timer.delay: expected a number within the range of a float"},
                    Row{"AbsoluteTemplate.scene.json", "template '/dev/zero': an absolute path"},
                    Row{"EscapingAsset.scene.json", "outside the data folder"}}) {
        // Validating and running must refuse a file alike, with the same exit code and reason, so
        // the five files make ten runs.
        for (const char* how : {"--validate ", "--headless --frames 2 --scene "}) {
            WhipRun r = RunWhip(std::string(how) + kHostile + row.file);
            // A failure prints 400 characters at most, while the search below still covers the
            // whole output.
            EXPECT_EQ(r.exitCode, 1) << how << row.file << ": " << r.output.substr(0, 400);
            EXPECT_NE(r.output.find(row.says), std::string::npos) << how << row.file << ": " << r.output.substr(0, 400);
        }
    }
}

// Faults that once showed only when the game ran into them.
TEST(HostileInput, NamesThatMustExistAreCheckedByValidation) {
    struct Row {
        const char* file;
        const char* says;
    };
    // BadController holds two faults and has a row for each, so reporting just the first would
    // fail.
    for (Row row : {Row{"BadController.asset.json", "BadController.asset.json: no state 'Run' for defaultState"},
                    Row{"BadController.asset.json", "transitions[0]: conditions[0]: no parameter 'Atack'"},
                    Row{"UnknownShader.asset.json", "UnknownShader.asset.json: shader 'NoSuchShader' does not load"},
                    Row{"PathAsShader.asset.json", "not a shader name"},
                    Row{"NoStartingState.asset.json", "The State Machine \"NoStartingState\" needs a starting state."},
                    Row{"emptybuild/build.json", "scenes: the build lists no scenes"}}) {
        WhipRun r = RunWhip(std::string("--validate ") + kHostile + row.file);
        EXPECT_EQ(r.exitCode, 1) << row.file << ": " << r.output;
        EXPECT_NE(r.output.find(row.says), std::string::npos) << row.file << ": " << r.output;
    }
}

TEST(HostileInput, ADeeplyNestedInputScriptIsRefused) {
    // Input scripts have the same limit of 256 levels as the scene files.
    WhipRun r = RunWhip("--headless --frames 2 --input " + kHostile + "DeepInput.input.json");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("nesting deeper than 256 levels"), std::string::npos) << r.output.substr(0, 400);
}

TEST(HostileInput, RunLengthsMustBeFiniteAndBounded) {
    // NaN compares false with every bound, so a plain range check would let it through. 1e300 is
    // finite but far too long, and 99999999999 does not fit in 32 bits.
    for (const char* args : {"--seconds nan", "--seconds inf", "--seconds 1e300", "--seconds -1", "--frames 99999999999",
                             "--dt nan"}) {
        WhipRun r = RunWhip(std::string("--headless ") + args);
        EXPECT_EQ(r.exitCode, 2) << args << ": " << r.output;
    }
}

TEST(HostileInput, OutputsThatAreNotRegularFilesAreRefused) {
    TempDir dir{"whip-hostile"};
    // Opening a pipe for writing blocks until something reads it. The target must therefore be
    // checked before it is opened, or the run would hang.
    const std::string fifo = dir.Text() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The screenshot row leaves out --headless, because headless runs refuse screenshots with exit
    // 2 as well. The message checked below tells the two refusals apart.
    for (const std::string& args : {"--headless --frames 2 --record " + fifo, "--headless --frames 2 --record " + dir.Text(),
                                    "--frames 2 --screenshot " + fifo + " --at-frame 1"}) {
        WhipRun r = RunWhip(args + " --data-dir " + dir.Text());
        EXPECT_EQ(r.exitCode, 2) << args << ": " << r.output;
        EXPECT_NE(r.output.find("not a regular file"), std::string::npos) << args << ": " << r.output;
    }
}

TEST(HostileInput, AutoplayOnAFirstSceneThatFailsEndsCleanly) {
    TempDir dir{"whip-hostile"};
    // The bot gets no level to play here, so the run has to end with the load error and exit 1.
    WhipRun r = RunWhip("--headless --autoplay --seconds 1 --data-dir " + dir.Text() + " --scene " + kHostile +
                        "AbsoluteTemplate.scene.json");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("an absolute path"), std::string::npos) << r.output;
}

}  // namespace
