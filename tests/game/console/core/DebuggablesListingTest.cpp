/*
 * Checks the text form of debuggable entries: group, key and kind separated by tabs, with flags
 * such as static or read-only after the kind. The first test builds entries by hand and compares
 * whole lines. The second runs the program with its listing switch and checks only the shape of
 * the output, so it does not depend on which entries the game registers.
 */
#include "game/console/core/DebuggablesListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "game/console/core/ConsoleCoreModule.h"
#include "game/console/core/JoystickData.h"
#include "tests/support/RunWhip.h"

namespace TarvoGames::TarvoConsole {
namespace {

// Supplies member types to describe. No Holder is ever created, because a line is made from the
// entry alone and reads no object.
struct Holder {
    float speed = 0;
    JoystickData stick;
    double precise = 0;
    void Go() {}
};
float shared = 0;

TEST(DebuggablesListingTest, OneTabSeparatedLinePerEntryWithItsFlags) {
    ConsoleCoreModule::RegisterTypes(Engine::TypeRegistry::Instance());
    struct Case {
        PropertyMeta meta;
        const char* line;
    };
    const Case cases[] = {
        {PropertyMeta::ForField("speed", &Holder::speed), "G\tspeed\tfloat"},
        {PropertyMeta::ForField("stick", &Holder::stick), "G\tstick\tJoystickData"},
        {PropertyMeta::ForField("precise", &Holder::precise), "G\tprecise\tdouble"},
        {PropertyMeta::ForStaticField("shared", &shared), "G\tshared\tfloat static"},
        {PropertyMeta::ForGetter<Holder, std::string>("name", [](Holder&) { return std::string(); }),
         "G\tname\tstring read-only"},
        {PropertyMeta::ForAction("Go", &Holder::Go), "G\tGo\taction"},
        {PropertyMeta::ForStaticAction("Reset", [] {}), "G\tReset\taction static"},
    };
    for (const Case& c : cases) EXPECT_EQ(DebuggablesListing::Line("G", c.meta), c.line);
}

// The game's own registry: every line is GROUP, KEY and KIND (with its flags), and nothing else is printed.
TEST(DebuggablesListingTest, WhipListsTheRegistryAndExitsZero) {
    const Engine::WhipRun run = Engine::RunWhip("--list-debuggables");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    size_t start = 0;
    while (start < run.output.size()) {
        const size_t end = run.output.find('\n', start);
        // Has to stop the test at once: npos + 1 wraps to 0, so carrying on would restart at the
        // first line and never end.
        ASSERT_NE(end, std::string::npos) << "unterminated line";
        const std::string line = run.output.substr(start, end - start);
        // Two tabs mean exactly three columns. Flags are set off by spaces, so an entry with flags
        // has no more tabs than one without.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
        EXPECT_EQ(line.find('['), std::string::npos) << "a log line among the entries: " << line;
        start = end + 1;
    }
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
