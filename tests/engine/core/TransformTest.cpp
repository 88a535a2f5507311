/*
 * Checks the object hierarchy against values worked out by hand: world placement through a parent,
 * changing parents, turning in own or world axes, sibling order, and searches that pass over
 * inactive branches. Each test builds a few objects in a TestWorld, places them through the
 * setters and reads back what follows from them. Several tests use a yaw of 90 degrees, which
 * turns +z onto +x.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Transform, WorldPlacementThroughParents) {
    TestWorld w;
    Transform& p = w.Create("p")->transform();
    Transform& c = w.Create("c", &p)->transform();
    p.SetLocalPosition({1, 0, 0});
    p.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    // The parent's scale comes first, then its rotation, then its position: (0, 0, 1) becomes (0,
    // 0, 2), then (2, 0, 0), then (3, 0, 0).
    ExpectNear(c.position(), {3, 0, 0});
    ExpectNear(c.forward(), {1, 0, 0});
    ExpectNear(c.lossyScale(), {2, 2, 2});
    ExpectNear(p.InverseTransformPoint(c.position()), {0, 0, 1});
    // Directions ignore scale and position: the result has length 1 although the parent is scaled
    // by 2.
    ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(p.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
}

TEST(Transform, SetParentKeepsOrDropsTheWorldPlacement) {
    TestWorld w;
    Transform& p = w.Create("p")->transform();
    p.SetPosition({5, 0, 0});
    p.SetRotation(Quaternion::Euler(0, 90, 0));
    Transform& a = w.Create("a")->transform();
    a.SetPosition({0, 1, 0});
    a.SetParent(&p, true);
    ExpectNear(a.position(), {0, 1, 0});
    ExpectNear(a.forward(), {0, 0, 1});
    Transform& b = w.Create("b")->transform();
    b.SetPosition({0, 1, 0});
    b.SetParent(&p, false);
    ExpectNear(b.localPosition(), {0, 1, 0});
    // The local (0, 1, 0) lies on the axis of the parent's yaw, so only the parent's position is
    // added to it.
    ExpectNear(b.position(), {5, 1, 0});
}

TEST(Transform, RotateInOwnOrWorldAxesAndLookAt) {
    TestWorld w;
    Transform& t = w.Create("t")->transform();
    t.SetRotation(Quaternion::Euler(0, 90, 0));
    t.Rotate({30, 0, 0}, Space::Self);
    // Pitching by 30 degrees about the object's own x axis dips its forward by sin 30 = 0.5 and
    // leaves cos 30 = 0.866 along +x.
    ExpectNear(t.forward(), {0.866025f, -0.5f, 0});
    t.SetRotation(Quaternion::Euler(0, 90, 0));
    t.Rotate({30, 0, 0}, Space::World);
    // Forward already lies along the world x axis, so a turn about that axis leaves it unchanged.
    ExpectNear(t.forward(), {1, 0, 0});
    t.SetPosition({0, 0, 0});
    t.LookAt(Vector3{0, 0, -3});
    ExpectNear(t.forward(), {0, 0, -1});
    ExpectNear(t.up(), {0, 1, 0});
}

TEST(Transform, SiblingOrderAndFind) {
    TestWorld w;
    Transform& root = w.Create("root")->transform();
    Transform& a = w.Create("a", &root)->transform();
    Transform& b = w.Create("b", &root)->transform();
    w.Create("deep", &b);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    b.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    EXPECT_NE(root.Find("b/deep"), nullptr);
    EXPECT_EQ(root.Find("a/deep"), nullptr);
    std::string order;
    root.Walk([&](Transform& t) { order += t.name() + " "; });
    // The walk visits a parent before its children and finishes one branch before the next; b
    // comes before a because it was made the first sibling.
    EXPECT_EQ(order, "root b deep a ");
}

TEST(SceneObject, ComponentSearchesHonourInactiveObjects) {
    struct Marker : Behaviour {};
    TestWorld w;
    SceneObject* root = w.Create("root");
    SceneObject* hidden = w.Create("hidden", &root->transform());
    SceneObject* leaf = w.Create("leaf", &hidden->transform());
    Marker* m = leaf->AddComponent<Marker>();
    // Only the middle object is switched off; the leaf below it must count as inactive through its
    // parent.
    hidden->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);
    // The search upwards begins with the object itself, so the leaf's own transform is found
    // first.
    EXPECT_EQ(leaf->GetComponentInParent<Transform>(), &leaf->transform());
    EXPECT_EQ(SceneManager::FindComponent<Marker>(), nullptr);
    EXPECT_EQ(SceneManager::FindComponent<Marker>(true), m);
}
