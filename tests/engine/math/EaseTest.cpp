// Easing curves: the game names them in data and relies on their ends and shapes.
#include "engine/math/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// One row of the table below: a curve and its value at t = 0.5.
struct Midpoint {
    Ease ease;
    float atHalf;
};

// Values at t = 0.5 worked out by hand from each curve's formula.
const Midpoint Midpoints[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 1.0f - std::sqrt(0.5f)},  {Ease::OutSine, std::sqrt(0.5f)},  {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},                   {Ease::OutQuad, 0.75f},            {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},                 {Ease::OutCubic, 0.875f},          {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},                {Ease::OutQuart, 0.9375f},         {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},               {Ease::OutQuint, 0.96875f},        {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},                {Ease::OutExpo, 0.96875f},         {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 1.0f - std::sqrt(0.75f)}, {Ease::OutCirc, std::sqrt(0.75f)}, {Ease::InOutCirc, 0.5f},
    // Back overshoots below 0 early (In) and above 1 late (Out).
    {Ease::InBack, -0.0876975f},             {Ease::OutBack, 1.0876975f},       {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f},           {Ease::OutElastic, 1.015625f},     {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f},             {Ease::OutBounce, 0.765625f},      {Ease::InOutBounce, 0.5f},
};

TEST(EaseTest, EveryCurveHasItsValueAtTheMidpoint) {
    // A new ease without a row stops the build here. This compares counts alone, so each row still
    // has to name a different ease.
    static_assert(std::size(Midpoints) == EaseCount, "one row per ease");
    for (const Midpoint& m : Midpoints)
        EXPECT_NEAR(Evaluate(m.ease, 0.5f), m.atHalf, 1e-5f) << EaseName(m.ease);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneAndClampsTime) {
    for (int i = 0; i < EaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        // The ends are compared exactly, without a tolerance, so an animation lands on its target
        // and leaves no small remainder.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
        // Time outside 0 to 1 is held at the nearer end.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 2.0f), 1.0f) << EaseName(e);
        // Continuous at the ends: no jump between the exact end values and the formula.
        EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 5e-3f) << EaseName(e);
        // The tolerance leaves room for curves that are steep or offset at an end: OutCirc at 1e-6
        // is already about 0.0014, and InExpo starts near 2^-10, about 0.001.
        EXPECT_NEAR(Evaluate(e, 1.0f - 1e-6f), 1.0f, 5e-3f) << EaseName(e);
    }
}

TEST(EaseTest, InOutCurvesAreSymmetricAndOutMirrorsIn) {
    // Relies on the enum's order: from InSine on, each family takes three places as In, Out,
    // InOut. An ease inserted out of that pattern would pair the wrong curves.
    for (int i = static_cast<int>(Ease::InSine); i < EaseCount; i += 3) {
        Ease in = static_cast<Ease>(i), out = static_cast<Ease>(i + 1), inOut = static_cast<Ease>(i + 2);
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            // Out is In turned half round: OutQuad at 0.3 is 1 - 0.7 * 0.7 = 0.51.
            EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-5f) << EaseName(out) << " at " << t;
            // InOut is symmetric about its midpoint: InOutQuad gives 0.18 at 0.3 and 0.82 at 0.7,
            // which sum to 1.
            EXPECT_NEAR(Evaluate(inOut, t) + Evaluate(inOut, 1.0f - t), 1.0f, 1e-5f) << EaseName(inOut) << " at " << t;
        }
    }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i < EaseCount; ++i) {
        // Reset for each name, so a parse that reports success without writing a result shows up
        // at the eases other than Linear.
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(EaseName(static_cast<Ease>(i)), parsed));
        EXPECT_EQ(static_cast<int>(parsed), i);
    }
    Ease untouched = Ease::OutBack;
    // Names are matched with their case, and a refused name leaves the caller's value as it was,
    // so a default set beforehand survives.
    EXPECT_FALSE(ParseEase("outquad", untouched));
    EXPECT_FALSE(ParseEase("", untouched));
    EXPECT_EQ(untouched, Ease::OutBack);
    EXPECT_EQ(EaseName(Ease::OutQuad), "OutQuad");
}

}  // namespace
