#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/RunWhip.h"
#include "tests/support/TempDir.h"

namespace Engine {

// A test of the level bots through the binary, with a data folder of its own for each run: the level index
// starts at 0 and the outbox empty.
struct BotRun : ::testing::Test {
    // A headless run with the bot playing and the events traced, in this test's data folder.
    WhipRun Play(const std::string& extra) const;
    // The checks of a bot's run of one level that every mode shares: it ended well, said no error, won within
    // seconds of game time, went through the menu into play, and the level's win reached the game flow. Call
    // it in ASSERT_NO_FATAL_FAILURE, so that a missing win stops the test as it would inline.
    static void CheckWonThroughTheMenu(const WhipRun& r, double seconds);
    // Plays each level of the build under folder (as "scenes/wp/"; at least atLeast of them, what the build
    // is said to list) for at most seconds, and checks each run as above, then with more, the mode's own
    // checks.
    void CheckEveryLevelWon(const std::string& folder, size_t atLeast, const std::string& what, double seconds,
                            const std::function<void(const WhipRun&)>& more) const;

    Testing::TempDir data{"whip-bot-e2e"};
    std::string dataDir = data.Text();
};

// The build indices of the scenes of assets/build.json whose path starts with the folder (as "scenes/wp/"), in
// build order.
std::vector<int> BuildLevelsUnder(const std::string& folder);
// How many scenes assets/build.json lists.
int BuildLevelCount();
// How many times what stands in text.
int CountOf(const std::string& text, const std::string& what);

}  // namespace Engine
