// Paths: a fraction of a path is a fraction of its length, which the level steps' stop positions rely on.
#include "engine/spline/SplinePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

void ExpectVector(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(SplinePathTest, UnevenlySpacedPointsOnALineAreTravelledEvenly) {
    TestWorld w;
    SplinePath* path = w.Create("path")->AddComponent<SplinePath>();
    // The gaps are 1, 1 and 8. If each segment had an equal share of the fraction, 0.5 would fall
    // at about z = 1.5; by length it must be z = 5.
    path->points = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 10}};
    EXPECT_NEAR(path->length(), 10.0, 1e-3);
    for (double f : {0.0, 0.05, 0.25, 0.5, 0.75, 1.0}) {
        ExpectVector(path->EvaluatePosition(f), {0, 0, static_cast<float>(10 * f)});
        ExpectVector(path->EvaluateDirection(f), Vector3::forward());
    }
    // Fractions above 1 are held at the path's end.
    ExpectVector(path->EvaluatePosition(1.5), {0, 0, 10});
}

TEST(SplinePathTest, ACurvedPathPassesThroughItsPointsAtEvenSpacing) {
    TestWorld w;
    SplinePath* path = w.Create("path")->AddComponent<SplinePath>();
    path->points = {{0, 0, 0}, {0, 0, 4}, {3, 0, 6}, {8, 0, 6}};
    std::vector<Vector3> samples;
    for (int i = 0; i <= 100; ++i) samples.push_back(path->EvaluatePosition(i / 100.0));
    double step = path->length() / 100;
    // Neighbouring samples are compared along a straight line, which on a bend is slightly shorter
    // than the way along the curve; the 2% leaves room for that.
    for (size_t i = 1; i < samples.size(); ++i)
        EXPECT_NEAR((samples[i] - samples[i - 1]).magnitude(), step, step * 0.02) << "between samples " << i - 1 << " and " << i;
    // Samples lie one step apart, so a point on the curve is at most half a step from the nearest
    // one. The 0.51 adds a little slack to that half.
    for (Vector3 p : path->points) {
        float nearest = 1e9f;
        for (Vector3 s : samples) nearest = std::min(nearest, (s - p).magnitude());
        EXPECT_LT(nearest, static_cast<float>(step) * 0.51f);
    }
    // Travelling 1 unit from the start ends 1 unit along.
    EXPECT_NEAR(path->Travel(0, 1) * path->length(), 1.0, 1e-6);
    ExpectVector(path->EvaluatePosition(1.0), {8, 0, 6});
    // The direction at the end has a wider tolerance than the positions, since the last segment is
    // part of a curve.
    ExpectVector(path->EvaluateDirection(1.0), Vector3::right(), 1e-2f);
}

TEST(SplinePathTest, PointsAreInThePathObjectsSpace) {
    TestWorld w;
    SceneObject* o = w.Create("path");
    o->transform().SetPosition({5, 1, 0});
    o->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    o->transform().SetLocalScale({2, 2, 2});
    SplinePath* path = o->AddComponent<SplinePath>();
    path->points = {{0, 0, 0}, {0, 0, 5}};
    // The local length of 5 is doubled by the object's scale.
    EXPECT_NEAR(path->length(), 10.0, 1e-3);
    // Local (0, 0, 2.5) is scaled to 5, turned from +z to +x and moved by (5, 1, 0), which gives
    // (10, 1, 0).
    ExpectVector(path->EvaluatePosition(0.5), {10, 1, 0});
    ExpectVector(path->EvaluateDirection(0.5), Vector3::right());
    // Edited points are picked up.
    path->points = {{0, 0, 0}, {0, 1, 0}};
    // No call announces the edit, so evaluating must notice the new points itself. Local y = 1
    // becomes 2 by the scale and 3 with the object's height of 1.
    ExpectVector(path->EvaluatePosition(1.0), {5, 3, 0});
}

TEST(SplinePathTest, APathOfTooFewPointsIsReportedOnceAndStaysPut) {
    TestWorld w;
    SceneObject* o = w.Create("short path");
    o->transform().SetPosition({1, 2, 3});
    SplinePath* path = o->AddComponent<SplinePath>();
    // With no points at all the path answers with its object's own position.
    ExpectVector(path->EvaluatePosition(0.5), {1, 2, 3});
    path->points = {{1, 0, 0}};
    // A single point is used as it is, in the object's space: (1, 2, 3) + (1, 0, 0).
    ExpectVector(path->EvaluatePosition(0.5), {2, 2, 3});
    EXPECT_EQ(path->length(), 0.0);
    // The path was too short in two different ways, with no points and then with one, and still
    // warned once.
    EXPECT_EQ(w.CountLines("[warning] SplinePath on 'short path'"), 1);
}

}  // namespace
