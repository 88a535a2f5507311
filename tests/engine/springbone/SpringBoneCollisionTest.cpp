// The push-out the game's bone colliders are built on.
#include "engine/springbone/SpringBoneCollision.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Picks the function under test. The name also says on which side of the surface the particle has
// to end.
enum class Volume { OutsideSphere, InsideSphere, OutsideCapsule, InsideCapsule, AbovePlane };

struct Case {
    const char* name;
    Volume volume;
    Vector3 particle;
    float particleRadius;
    // What the function must return. Touching does not count as penetrating: at z = 1.5 the
    // distance equals the radii 1 + 0.5, so that row expects false and an unchanged position.
    bool moved;
    // The particle's centre afterwards, not its surface. Outside a sphere of radius 1 the limit is
    // 1 + 0.25 = 1.25; inside it is 1 - 0.25 = 0.75. A particle of radius 2 cannot fit inside, so
    // it goes to the centre.
    Vector3 expected;
};

// Sphere: centre (0, 0, 0), radius 1. Capsule: segment (0, -1, 0) to (0, 1, 0), radius 1.
// Plane: through (0, 1, 0), normal up.
const Case Cases[] = {
    {"outside sphere, penetrating, moved to touch", Volume::OutsideSphere, {0.5f, 0, 0}, 0.25f, true, {1.25f, 0, 0}},
    {"outside sphere, clear of it", Volume::OutsideSphere, {2, 0, 0}, 0.25f, false, {2, 0, 0}},
    {"outside sphere, touching", Volume::OutsideSphere, {0, 0, 1.5f}, 0.5f, false, {0, 0, 1.5f}},
    {"outside sphere, at the centre", Volume::OutsideSphere, {0, 0, 0}, 0.5f, true, {0, 1.5f, 0}},
    {"inside sphere, leaving, moved back", Volume::InsideSphere, {0, 2, 0}, 0.25f, true, {0, 0.75f, 0}},
    {"inside sphere, well inside", Volume::InsideSphere, {0, 0.5f, 0}, 0.25f, false, {0, 0.5f, 0}},
    {"inside sphere, too big to fit", Volume::InsideSphere, {0, 0.5f, 0}, 2.0f, true, {0, 0, 0}},
    {"outside capsule, beside the segment", Volume::OutsideCapsule, {0.5f, 0.5f, 0}, 0.5f, true, {1.5f, 0.5f, 0}},
    {"outside capsule, over an end cap", Volume::OutsideCapsule, {0, 2.2f, 0}, 0.5f, true, {0, 2.5f, 0}},
    {"outside capsule, clear of it", Volume::OutsideCapsule, {0, 0, 3}, 0.5f, false, {0, 0, 3}},
    {"inside capsule, leaving sideways", Volume::InsideCapsule, {0, 0.5f, -3}, 0.5f, true, {0, 0.5f, -0.5f}},
    {"inside capsule, inside", Volume::InsideCapsule, {0, 1.2f, 0}, 0.5f, false, {0, 1.2f, 0}},
    {"above plane, below it", Volume::AbovePlane, {3, 0, 2}, 0.5f, true, {3, 1.5f, 2}},
    {"above plane, above it", Volume::AbovePlane, {3, 4, 2}, 0.5f, false, {3, 4, 2}},
};

TEST(SpringBoneCollisionTest, ParticlesEndOnTheAllowedSideTouchingTheSurface) {
    for (const Case& c : Cases) {
        // The functions move the particle in place, so each row works on a copy and the table
        // stays constant.
        Vector3 p = c.particle;
        bool moved = false;
        switch (c.volume) {
            case Volume::OutsideSphere: moved = SpringBoneCollision::OutsideSphere(p, c.particleRadius, {0, 0, 0}, 1); break;
            case Volume::InsideSphere: moved = SpringBoneCollision::InsideSphere(p, c.particleRadius, {0, 0, 0}, 1); break;
            case Volume::OutsideCapsule:
                // The nearest point of the segment decides the direction. At y = 2.2 that is the
                // end (0, 1, 0), so the particle rises to 1 + 1 + 0.5 = 2.5.
                moved = SpringBoneCollision::OutsideCapsule(p, c.particleRadius, {0, -1, 0}, {0, 1, 0}, 1);
                break;
            case Volume::InsideCapsule:
                moved = SpringBoneCollision::InsideCapsule(p, c.particleRadius, {0, -1, 0}, {0, 1, 0}, 1);
                break;
            // The normal has length 2 on purpose of the check: the expected height, 1 + 0.5 = 1.5,
            // comes out only if its length does not scale the push.
            case Volume::AbovePlane: moved = SpringBoneCollision::AbovePlane(p, c.particleRadius, {0, 1, 0}, {0, 2, 0}); break;
        }
        EXPECT_EQ(moved, c.moved) << c.name;
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.name;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.name;
    }
}

TEST(SpringBoneCollisionTest, ADegenerateCapsuleIsASphere) {
    Vector3 p{0.2f, 0, 0};
    // With both ends at one point the segment has no direction to project on. The result is the
    // sphere's: 0.5 + 0.1 = 0.6 along x.
    EXPECT_TRUE(SpringBoneCollision::OutsideCapsule(p, 0.1f, {0, 0, 0}, {0, 0, 0}, 0.5f));
    EXPECT_NEAR(p.x, 0.6f, 1e-5f);
}

}  // namespace
