#include "game/ui/MinMax.h"

#include <gtest/gtest.h>

namespace TarvoGames::UI {
namespace {

TEST(MinMax, MapsTheSequenceTimeIntoTheSlice) {
    struct Case {
        MinMax slice;
        float t, expected;
    } cases[] = {
        {{0.25f, 0.75f}, 0.0f, 0.0f},  {{0.25f, 0.75f}, 0.25f, 0.0f}, {{0.25f, 0.75f}, 0.5f, 0.5f},
        {{0.25f, 0.75f}, 0.75f, 1.0f}, {{0.25f, 0.75f}, 1.0f, 1.0f},
        // A zero-length slice: 0 before it, 1 from it on, and the ends hold whatever the slice.
        {{0.5f, 0.5f}, 0.49f, 0.0f},   {{0.5f, 0.5f}, 0.5f, 1.0f},    {{0.5f, 0.5f}, 0.9f, 1.0f},
        {{0.0f, 0.0f}, 0.0f, 0.0f},    {{0.0f, 0.0f}, 0.1f, 1.0f},    {{1.0f, 1.0f}, 0.99f, 0.0f},
        {{1.0f, 1.0f}, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.slice.Map(c.t), c.expected) << "(" << c.slice.min << ", " << c.slice.max << ") at " << c.t;
}

}  // namespace
}  // namespace TarvoGames::UI
