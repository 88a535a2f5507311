/*
 * Checks a box given by centre and full size: its faces count as inside, it grows to take in a
 * point, and rays hit it only ahead of their origin.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"

using namespace Engine;

TEST(Bounds, EncapsulateContainsAndRay) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(b.max().x, 3.0f);
    EXPECT_EQ(b.min().x, -1.0f);

    float d = 0;
    EXPECT_TRUE(b.IntersectRay(Ray({-5, 0, 0}, {1, 0, 0}), d));
    // The box now spans x from -1 to 3, so the near face is 4 away from -5.
    EXPECT_NEAR(d, 4.0f, 1e-5f);
    EXPECT_FALSE(b.IntersectRay(Ray({-5, 5, 0}, {1, 0, 0}), d));
    EXPECT_FALSE(b.IntersectRay(Ray({-5, 0, 0}, {-1, 0, 0}), d)) << "behind the origin";
}
