#include <gtest/gtest.h>

#include "engine/animation/AnimationCurve.h"

using namespace Engine;

TEST(AnimationCurve, EvaluatesBetweenKeysAndHoldsTheEnds) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const AnimationCurve flat = AnimationCurve::Constant(0, 1, 1);
    struct Case {
        const AnimationCurve* curve;
        float t, expected;
    } cases[] = {
        {&line, -1, 0}, {&line, 0, 0}, {&line, 0.5f, 1}, {&line, 1, 2}, {&line, 2, 4}, {&line, 3, 4},
        // Flat tangents: the middle is halfway, the first quarter is below a straight line.
        {&ease, 0.5f, 0.5f}, {&ease, 0.25f, 0.15625f}, {&ease, 0.75f, 0.84375f},
        {&flat, 0.3f, 1}, {&flat, 7, 1},
    };
    for (auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t = " << c.t;
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f) << "an empty curve reads 0";
}

TEST(AnimationCurve, KeysStayInTimeOrderAndTangentsShapeTheSegment) {
    AnimationCurve c;
    c.AddKey(1, 10);
    c.AddKey(0, 0);
    EXPECT_EQ(c.AddKey(0.5f, 2), 1);
    EXPECT_EQ(c.keyCount(), 3);
    EXPECT_EQ(c.AddKey(0.5f, 5), 1) << "a key at the same time replaces the old one";
    ASSERT_EQ(c.keyCount(), 3);
    EXPECT_FLOAT_EQ(c.keys[1].value, 5);
    EXPECT_FLOAT_EQ(c.lastTime(), 1);

    // An out-tangent of 4 over a segment of 1 with equal end values bulges the curve up by s(1-s)^2 * 4.
    AnimationCurve bump({Keyframe{0, 0, 0, 4}, Keyframe{1, 0, 0, 0}});
    EXPECT_NEAR(bump.Evaluate(0.5f), 0.5f, 1e-5f);
    c.SmoothTangents();
    EXPECT_FLOAT_EQ(c.keys[1].inTangent, 10.0f) << "slope through the neighbours";
    EXPECT_FLOAT_EQ(c.keys[0].outTangent, 0.0f);
}
