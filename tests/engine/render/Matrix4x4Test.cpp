/*
 * Checks the matrices that place objects in the world, move them into the eye's space and project
 * them. World matrices are compared with what Transform itself computes and with a product built
 * afresh from the local values, while the view and projection are checked on points whose results
 * can be worked out by hand. The test of the kept matrix depends on order: it reads the matrix,
 * makes a change and reads again.
 */
#include "engine/render/Matrix4x4.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {
// The tolerance is absolute and applies to each axis by itself, so it suits the small coordinates
// used here.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Matrix4x4, LocalToWorldAgreesWithTransformThroughParents) {
    TestWorld world;
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform().SetLocalPosition({1, 2, 3});
    parent->transform().SetLocalEulerAngles({10, 40, -25});
    // Uneven scale above a rotated child shears it, which a single position, rotation and scale
    // cannot express; the matrices have to be multiplied through.
    parent->transform().SetLocalScale({2, 1, 0.5f});
    SceneObject* child = SceneObject::Create("child", &parent->transform());
    child->transform().SetLocalPosition({-1, 0.5f, 4});
    child->transform().SetLocalEulerAngles({0, -70, 15});
    Matrix4x4 m = Matrix4x4::LocalToWorld(child->transform());
    // The origin shows the translation alone; the other two points bring in rotation and scale.
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-0.5f, 0.25f, 7)})
        ExpectNear(m.MultiplyPoint3x4(p), child->transform().TransformPoint(p));
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({3, -2, 1})), {3, -2, 1});
}

// The world matrix is kept on the transform: every change above or at a transform, and a move to another
// parent, gives the matrix the walk from the root gives, bit for bit.
TEST(Matrix4x4, AKeptWorldMatrixFollowsEveryChangeAboveIt) {
    TestWorld world;
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b", &a->transform());
    SceneObject* c = SceneObject::Create("c", &b->transform());
    SceneObject* other = SceneObject::Create("other");
    other->transform().SetLocalPosition({5, 0, 0});
    c->transform().SetLocalPosition({0, 1, 0});
    // From the root down, as the matrices compose.
    auto walked = [](const Transform& t) {
        // Filled from the transform upwards, so the root ends up at the back: for c under b under
        // a it holds c, b, a, and the product is a * b * c.
        std::vector<const Transform*> chain;
        for (const Transform* p = &t; p; p = p->parent()) chain.push_back(p);
        Matrix4x4 m = Matrix4x4::TRS(chain.back()->localPosition(), chain.back()->localRotation(), chain.back()->localScale());
        // Starts just below the root and counts down to index 0. With three entries it visits 1,
        // then 0; for a transform without a parent the body never runs.
        for (size_t i = chain.size() - 1; i-- > 0;)
            m = m * Matrix4x4::TRS(chain[i]->localPosition(), chain[i]->localRotation(), chain[i]->localScale());
        return m;
    };
    // The changes build on one another, so their order matters: the first seven alter a or b above
    // c, then c moves under other, then other moves to show that c follows its new parent, and
    // last c becomes a root.
    const std::function<void()> changes[] = {
        [&] { a->transform().SetLocalPosition({1, 2, 3}); },
        [&] { a->transform().SetLocalRotation(Quaternion::Euler({0, 90, 0})); },
        [&] { b->transform().SetLocalScale({2, 2, 2}); },
        [&] { b->transform().SetLocalEulerAngles({30, 0, 0}); },
        [&] { b->transform().Rotate({0, 0, 45}); },
        [&] { a->transform().SetPosition({-1, 0, 0}); },
        [&] { b->transform().SetRotation(Quaternion::identity()); },
        [&] { c->transform().SetParent(&other->transform()); },
        [&] { other->transform().SetLocalPosition({0, 0, 9}); },
        [&] { c->transform().SetParent(nullptr, false); },
    };
    int i = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE("change " + std::to_string(i++));
        // The result is thrown away on purpose: without a matrix already kept, a change that fails
        // to invalidate it would go unnoticed.
        Matrix4x4::LocalToWorld(c->transform());  // kept before the change
        change();
        const Matrix4x4 kept = Matrix4x4::LocalToWorld(c->transform()), want = walked(c->transform());
        for (int k = 0; k < 16; ++k) ASSERT_EQ(kept.m[k], want.m[k]) << k;
        // A second check by another route, the transform's own position, in case both products are
        // wrong in the same way.
        ExpectNear(kept.MultiplyPoint3x4({0, 0, 0}), c->transform().position());
    }
}

TEST(Matrix4x4, ViewMatrixPutsWhatTheEyeFacesOnPlusZ) {
    Quaternion q = Quaternion::Euler(0, 90, 0);  // facing +x
    Matrix4x4 v = Matrix4x4::View({1, 0, 0}, q);
    // The point is 5 ahead of the eye at x = 1, so it lands at z = 5.
    ExpectNear(v.MultiplyPoint3x4({6, 0, 0}), {0, 0, 5});
    ExpectNear(v.MultiplyPoint3x4({1, 2, 0}), {0, 2, 0});
    // Its right is world -z.
    ExpectNear(v.MultiplyPoint3x4({1, 0, -3}), {3, 0, 0});
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToTheClipRange) {
    // 60 is the full vertical angle in degrees: the last check takes half of it, and a point about
    // 0.577 up at distance 1 lands on y = 1.
    Matrix4x4 p = Matrix4x4::Perspective(60, 0.5f, 0.3f, 100);
    // MultiplyPoint is needed here because the depth reaches -1 to 1 only after the divide by w.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.3f}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
    // The top edge of the view at distance 1 is tan(30 degrees) up.
    EXPECT_NEAR(p.MultiplyPoint({0, std::tan(30.0f * 3.14159265f / 180.0f), 1}).y, 1.0f, 1e-5f);
}
