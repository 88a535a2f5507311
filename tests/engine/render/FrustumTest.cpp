// The quick frustum test used for culling gives the plain box test's answer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderModule.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

Frustum ViewOf(Vector3 position, Quaternion rotation) {
    const Matrix4x4 proj = Matrix4x4::Perspective(60.0f, 9.0f / 16.0f, 0.3f, 100.0f);
    return Frustum::FromMatrix(proj * Matrix4x4::View(position, rotation));
}

// Boxes of several sizes inside, outside and straddling each plane: centres at the plane, just inside and
// just outside it, by less and more than the box's reach and its half diagonal.
std::vector<Bounds> BoxesAround(const Frustum& f) {
    std::vector<Bounds> boxes;
    const Vector3 sizes[] = {{0.01f, 0.01f, 0.01f}, {1, 1, 1}, {4, 0.5f, 2}, {0.2f, 9, 0.2f}, {30, 30, 30}};
    for (const Plane& p : f.planes) {
        // A point on the plane near the middle of the view.
        const Vector3 inside(0, 0, 20);
        const Vector3 onPlane = inside - p.normal * p.GetDistanceToPoint(inside);
        for (Vector3 extents : sizes) {
            const float reach = std::fabs(p.normal.x) * extents.x + std::fabs(p.normal.y) * extents.y +
                                std::fabs(p.normal.z) * extents.z;
            const float diagonal = extents.magnitude();
            for (float along : {0.0f, reach * 0.999f, reach * 1.001f, diagonal * 0.999f, diagonal * 1.001f,
                                diagonal * 3.0f})
                for (float side : {-1.0f, 1.0f}) boxes.push_back(Bounds(onPlane + p.normal * (side * along), extents * 2.0f));
        }
    }
    for (Vector3 extents : sizes) boxes.push_back(Bounds(Vector3(0, 0, 20), extents * 2.0f));
    return boxes;
}

}  // namespace

TEST(Frustum, TheQuickTestAgreesWithTheBoxTestWhateverPlaneItTriesFirst) {
    const Frustum views[] = {ViewOf({0, 0, 0}, Quaternion::identity()),
                             ViewOf({3, 5, -7}, Quaternion::Euler(25, -40, 10))};
    int in = 0, out = 0;
    for (const Frustum& f : views)
        for (const Bounds& b : BoxesAround(f))
            for (uint8_t first = 0; first < 6; ++first) {
                uint8_t hint = first;
                const bool plain = f.Intersects(b);
                ASSERT_EQ(f.Intersects(b, CullRadius(b), hint), plain)
                    << "box at " << b.center.x << "," << b.center.y << "," << b.center.z << " first plane "
                    << int(first);
                ASSERT_LT(hint, 6);
                // Left out: the hint names a plane that leaves it out by the plain reach.
                if (!plain) {
                    const Plane& p = f.planes[hint];
                    const float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                                        std::fabs(p.normal.z) * b.extents.z;
                    EXPECT_LT(p.GetDistanceToPoint(b.center), -reach);
                }
                (plain ? in : out)++;
            }
    // The table holds both kinds.
    EXPECT_GT(in, 100);
    EXPECT_GT(out, 100);
}

TEST(Frustum, KeptVisibilityFollowsAMovedCameraAndAMovedRenderer) {
    TestWorld world;
    UseRepositoryAssets();
    Camera* cam = MakeCamera("cam", {0, 0, -10}, {}, "MainCamera");
    std::vector<MeshRenderer*> shapes;
    for (int x = -40; x <= 40; x += 4)
        for (int z = -30; z <= 60; z += 6)
            shapes.push_back(MakeShape("shape", PrimitiveType::Cube, {float(x), 0, float(z)}));
    auto expectPlain = [&](const char* when) {
        const Frustum f = Frustum::FromMatrix(cam->projectionMatrix() * cam->worldToCameraMatrix());
        int seen = 0;
        for (MeshRenderer* r : shapes) {
            const bool plain = cam->isActiveAndEnabled() && f.Intersects(r->bounds());
            EXPECT_EQ(r->isVisible(), plain) << when << " at " << r->transform().position().x << ","
                                             << r->transform().position().z;
            seen += plain;
        }
        return seen;
    };
    world.Step();
    const int still = expectPlain("first frame");
    EXPECT_GT(still, 0);
    EXPECT_LT(still, static_cast<int>(shapes.size()));
    world.Step();
    EXPECT_EQ(expectPlain("nothing moved"), still);

    cam->transform().SetPosition({12, 0, -10});
    cam->transform().SetEulerAngles({0, 30, 0});
    world.Step();
    EXPECT_NE(expectPlain("camera moved and turned"), still);
    world.Step();
    expectPlain("camera still again");

    // A shape moves into view while the camera stays.
    MeshRenderer* moved = shapes.front();
    EXPECT_FALSE(moved->isVisible());
    moved->transform().SetPosition(cam->transform().position() + cam->transform().forward() * 20.0f);
    // Another reader fills the transform's kept matrix again before the frame is drawn.
    Matrix4x4::LocalToWorld(moved->transform());
    world.Step();
    EXPECT_TRUE(moved->isVisible());
    expectPlain("a shape moved");

    // One carried by a parent that moves it out of view.
    SceneObject* carrier = SceneObject::Create("carrier");
    moved->transform().SetParent(&carrier->transform());
    world.Step();
    EXPECT_TRUE(moved->isVisible());
    carrier->transform().SetPosition({0, 0, -500});
    Matrix4x4::LocalToWorld(moved->transform());
    world.Step();
    EXPECT_FALSE(moved->isVisible());
    expectPlain("its parent moved");

    cam->SetEnabled(false);
    world.Step();
    EXPECT_EQ(expectPlain("camera disabled"), 0);
}
