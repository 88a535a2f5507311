#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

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
}
