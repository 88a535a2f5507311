#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/render/TubeRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {
// Every triangle winds clockwise seen from the side its vertex normals point to (the culling rule), and no
// normal points into the shape's centre line.
void ExpectFacesOutward(const Mesh& m, const char* what) {
    const auto& v = m.vertices();
    const auto& n = m.normals();
    const auto& t = m.triangles();
    ASSERT_EQ(t.size() % 3, 0u) << what;
    ASSERT_FALSE(t.empty()) << what;
    int wrong = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
        Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        Vector3 face = Vector3::Cross(b - a, c - a);
        Vector3 normal = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
        if (Vector3::Dot(face, normal) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << what << ": triangles that face inwards";
}
}  // namespace

TEST(Mesh, AppliedBoundsAreTheVerticesLeastAndGreatestCoordinatesLeavingNaNsOut) {
    Mesh m;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    m.editVertices() = {{nan, 2, -1}, {1, -3, 0.5f}, {-2, nan, 4}, {0.5f, 1, nan}, {-0.25f, 0, -6}};
    m.Apply();
    EXPECT_EQ(m.bounds().min(), Vector3(-2, -3, -6));
    EXPECT_EQ(m.bounds().max(), Vector3(1, 2, 4));
    m.editVertices() = {{7, -8, 9}};
    m.Apply();
    EXPECT_EQ(m.bounds().min(), Vector3(7, -8, 9));
    EXPECT_EQ(m.bounds().max(), Vector3(7, -8, 9));
}

TEST(Mesh, PrimitivesHaveTheirSizesAndFaceOutward) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    for (Case c : {Case{PrimitiveType::Cube, {1, 1, 1}}, Case{PrimitiveType::Sphere, {1, 1, 1}},
                   Case{PrimitiveType::Capsule, {1, 2, 1}}, Case{PrimitiveType::Cylinder, {1, 2, 1}},
                   Case{PrimitiveType::Plane, {10, 0, 10}}, Case{PrimitiveType::Quad, {1, 1, 0}}}) {
        const Mesh& m = Mesh::Primitive(c.type);
        const char* name = Mesh::PrimitiveName(c.type);
        Vector3 size = m.bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f) << name;
        EXPECT_NEAR(size.y, c.size.y, 1e-4f) << name;
        EXPECT_NEAR(size.z, c.size.z, 1e-4f) << name;
        EXPECT_NEAR(m.bounds().center.magnitude(), 0.0f, 1e-4f) << name;
        EXPECT_EQ(m.normals().size(), m.vertices().size()) << name;
        ExpectFacesOutward(m, name);
        PrimitiveType back;
        ASSERT_TRUE(Mesh::PrimitiveFromName(name, back));
        EXPECT_EQ(back, c.type);
    }
    // The plane and the quad face the way a default camera looks from: up, and towards -z.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane).normals()[0], Vector3::up());
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad).normals()[0], Vector3::back());
    PrimitiveType none;
    EXPECT_FALSE(Mesh::PrimitiveFromName("Teapot", none));
}

TEST(TubeRenderer, FollowsItsBonesNarrowingToTheTip) {
    TestWorld world;
    UseRepositoryAssets();
    SceneObject* root = SceneObject::Create("whip");
    std::vector<Ref<Transform>> bones;
    Transform* parent = &root->transform();
    for (int i = 0; i < 5; ++i) {
        SceneObject* b = SceneObject::Create("bone", parent);
        b->transform().SetLocalPosition(i == 0 ? Vector3::zero() : Vector3(0, 0, 1));
        b->transform().SetLocalEulerAngles({0, 20, 0});
        bones.emplace_back(&b->transform());
        parent = &b->transform();
    }
    auto* tube = root->AddComponent<TubeRenderer>();
    tube->bones = bones;
    tube->startWidth = 0.2f;
    tube->endWidth = 0.04f;
    tube->PrepareDraw();
    const Mesh& m = tube->mesh();
    ExpectFacesOutward(m, "tube");
    const int ring = tube->sides + 1;
    ASSERT_EQ(m.vertices().size(), static_cast<size_t>(5 * ring));
    for (int i = 0; i < 5; ++i) {
        Vector3 centre = bones[static_cast<size_t>(i)]->position();
        float want = (0.2f + (0.04f - 0.2f) * static_cast<float>(i) / 4.0f) * 0.5f;
        for (int s = 0; s < ring; ++s)
            EXPECT_NEAR(Vector3::Distance(m.vertices()[static_cast<size_t>(i * ring + s)], centre), want, 1e-4f);
    }
    // Rebuilding the same number of points keeps the buffers: no allocation per frame.
    const Vector3* before = m.vertices().data();
    bones[4]->SetLocalPosition({0, 1, 1});
    tube->PrepareDraw();
    EXPECT_EQ(m.vertices().data(), before);
    // The moved bone's ring went with it.
    const float tipRadius = 0.04f * 0.5f;
    for (int s = 0; s < ring; ++s)
        EXPECT_NEAR(Vector3::Distance(m.vertices()[static_cast<size_t>(4 * ring + s)], bones[4]->position()), tipRadius, 1e-4f);
    // A setting changed with the bones still: built again to it.
    tube->sides = 5;
    tube->endWidth = 0.1f;
    tube->PrepareDraw();
    ASSERT_EQ(m.vertices().size(), static_cast<size_t>(5 * 6));
    ASSERT_EQ(m.triangles().size(), static_cast<size_t>(4 * 5 * 6));
    EXPECT_NEAR(Vector3::Distance(m.vertices()[4 * 6], bones[4]->position()), 0.05f, 1e-4f);
    ExpectFacesOutward(m, "tube with fewer sides");
}

// A chain bent hard (a whip mid-strike) stays one smooth closed tube: rings close together along the curve,
// each ring round about its centre, no sudden turn between rings, and it passes through every bone.
TEST(TubeRenderer, ABentChainMakesASmoothTubeWithoutGapsThroughEveryBone) {
    TestWorld world;
    UseRepositoryAssets();
    SceneObject* root = SceneObject::Create("whip");
    auto* tube = root->AddComponent<TubeRenderer>();
    // Right angles and a fold back: the worst a spring chain does in a frame.
    const std::vector<Vector3> points{{0, 0, 0}, {0, 0, 0.4f}, {0.4f, 0, 0.4f}, {0.4f, 0.4f, 0.4f},
                                      {0.4f, 0.4f, 0.0f}, {0.5f, 0.45f, 0.0f}};
    tube->SetPositions(points);
    tube->ringsPerSegment = 8;
    tube->sides = 10;
    tube->braid = 0.4f;
    tube->startWidth = 0.08f;
    tube->endWidth = 0.02f;
    tube->PrepareDraw();
    const Mesh& m = tube->mesh();
    ExpectFacesOutward(m, "bent tube");
    const size_t ring = static_cast<size_t>(tube->sides + 1);
    const size_t rings = (points.size() - 1) * 8 + 1;
    ASSERT_EQ(m.vertices().size(), rings * ring);
    ASSERT_EQ(m.triangles().size(), (rings - 1) * static_cast<size_t>(tube->sides) * 6);

    std::vector<Vector3> centres;
    for (size_t r = 0; r < rings; ++r) {
        Vector3 c = Vector3::zero();
        for (size_t s = 0; s < ring - 1; ++s) c += m.vertices()[r * ring + s];
        centres.push_back(c / static_cast<float>(ring - 1));
        // Round: every vertex of the ring is as far from its centre (no ring flattened at a bend).
        float first = Vector3::Distance(m.vertices()[r * ring], centres.back());
        for (size_t s = 1; s < ring; ++s)
            EXPECT_NEAR(Vector3::Distance(m.vertices()[r * ring + s], centres.back()), first, 1e-3f) << "ring " << r;
        // The seam closes: the ring's last vertex is its first.
        EXPECT_LT(Vector3::Distance(m.vertices()[r * ring], m.vertices()[r * ring + ring - 1]), 1e-5f);
    }
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_LT(Vector3::Distance(centres[i * 8], points[i]), 1e-4f) << "through bone " << i;
    for (size_t r = 1; r < rings; ++r) {
        // No gap: neighbouring rings are a small step apart (a segment is 0.4 long, split in 8).
        EXPECT_LT(Vector3::Distance(centres[r], centres[r - 1]), 0.1f) << "between rings " << r - 1 << " and " << r;
        if (r + 1 < rings) {
            Vector3 a = (centres[r] - centres[r - 1]).normalized(), b = (centres[r + 1] - centres[r]).normalized();
            EXPECT_GT(Vector3::Dot(a, b), std::cos(35.0f * 3.14159265f / 180.0f)) << "a kink at ring " << r;
        }
    }
}
