/*
 * Checks that a group spreads its own time over children of 1 and 2 seconds by elapsed seconds,
 * not by equal fractions, and takes the longer one as its length.
 */
#include "game/ui/MultiAnimation.h"

#include <gtest/gtest.h>

#include "tests/game/ui/UiAnimationTestSupport.h"
#include "tests/support/TestWorld.h"

namespace TarvoGames::UI {
namespace {

using namespace Testing;

TEST(MultiAnimation, ChildrenRunTogetherEachAtItsOwnPaceAndTheGroupLastsAsLongAsTheLongest) {
    Engine::TestWorld world;
    AnimationManager* one = AddManager(*world.Create("One"), Grow(1));
    AnimationManager* two = AddManager(*world.Create("Two"), Grow(2));
    auto multi = std::make_unique<MultiAnimation>();
    multi->animations = {one, two};
    AnimationManager* m = AddManager(*world.Create("Group"), std::move(multi));

    EXPECT_FLOAT_EQ(m->Duration(), 2.0f);
    m->SetNormalisedTime(0.25f);  // half a second of two
    EXPECT_FLOAT_EQ(one->NormalisedTime(), 0.5f);
    EXPECT_FLOAT_EQ(two->NormalisedTime(), 0.25f);
    // 1.5 seconds is past the end of One, which stays at 1 rather than 1.5; Two is at 1.5 / 2.
    m->SetNormalisedTime(0.75f);
    EXPECT_FLOAT_EQ(one->NormalisedTime(), 1.0f) << "the shorter child holds its end";
    EXPECT_FLOAT_EQ(two->NormalisedTime(), 0.75f);
}

}  // namespace
}  // namespace TarvoGames::UI
