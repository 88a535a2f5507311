#pragma once
#include <gtest/gtest.h>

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
