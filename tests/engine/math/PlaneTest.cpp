/*
 * Checks a level plane at y = 1: a ray towards it reports the distance travelled, one pointing
 * away misses, and points below it have negative distance.
 */
#include <gtest/gtest.h>

#include "engine/math/Plane.h"

using namespace Engine;

TEST(Plane, RaycastAndSides) {
    Plane p(Vector3::up(), Vector3{0, 1, 0});
    float enter = 0;
    EXPECT_TRUE(p.Raycast(Ray({0, 5, 0}, {0, -1, 0}), enter));
    EXPECT_NEAR(enter, 4.0f, 1e-5f);
    EXPECT_FALSE(p.Raycast(Ray({0, 5, 0}, {0, 1, 0}), enter));
    EXPECT_TRUE(p.GetSide({0, 2, 0}));
    // -1 lies 2 below the plane; x and z do not matter.
    EXPECT_NEAR(p.GetDistanceToPoint({3, -1, 2}), -2.0f, 1e-5f);
}
