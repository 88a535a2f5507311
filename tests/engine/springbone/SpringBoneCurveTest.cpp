/*
 * Checks that a curve without keys gives 1, joins its keys by straight lines and holds the end
 * values outside them.
 */
#include "engine/springbone/SpringBoneCurve.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(SpringBoneCurveTest, KeysJoinByLinesAndHoldBeyondTheEnds) {
    SpringBoneCurve none;
    EXPECT_EQ(none.Evaluate(0.3f), 1.0f);
    SpringBoneCurve c{{{0.2f, 1.0f}, {0.6f, 0.0f}, {1.0f, 0.5f}}};
    EXPECT_EQ(c.Evaluate(0.0f), 1.0f);
    EXPECT_NEAR(c.Evaluate(0.4f), 0.5f, 1e-6f);
    // Halfway from 0 at 0.6 to 0.5 at 1.0.
    EXPECT_NEAR(c.Evaluate(0.8f), 0.25f, 1e-6f);
    EXPECT_EQ(c.Evaluate(2.0f), 0.5f);
}
