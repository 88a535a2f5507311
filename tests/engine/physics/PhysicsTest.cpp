// Ray casts: the nearest hit against every hit, with distance limits, layer masks and triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace Engine;

namespace {

// Unit boxes along the z axis at z = 5 (layer 0), 10 (Ignore Raycast), 15 (layer 8), 20 (layer 0, trigger)
// and a ball with a body at z = 25 (layer 8).
struct Row {
    // Indexed by position: 0 to 3 are the boxes in order of z and 4 is the ball. The tests rely on
    // colliders[0] being the nearest box and colliders[1] the Ignore Raycast one.
    std::vector<Collider*> colliders;
    RigidBody* body = nullptr;
    explicit Row(TestWorld& w) {
        int layers[] = {0, Physics::ignoreRaycastLayer, 8, 0};
        for (int i = 0; i < 4; ++i) {
            // Each box is one unit deep, so its near face lies half a unit before its centre: the
            // four faces are at z = 4.5, 9.5, 14.5 and 19.5, which is where the expected distances
            // come from.
            BoxCollider* b = StaticBox(w, "box" + std::to_string(5 * (i + 1)), {0, 0, 5.0f * (i + 1)}, {1, 1, 1});
            b->sceneObject().layer = layers[i];
            colliders.push_back(b);
        }
        static_cast<BoxCollider*>(colliders[3])->isTrigger = true;
        body = Ball(w, "ball25", {0, 0, 25});
        // Kinematic, so that gravity does not pull the ball off the z axis during the step below
        // or in a test that steps further.
        body->isKinematic = true;
        body->sceneObject().layer = 8;
        colliders.push_back(body->sceneObject().GetComponent<Collider>());
        w.Step();
    }
};

// A set makes the comparisons independent of the order in which the hits come back.
std::set<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::set<std::string> names;
    for (auto& h : hits) names.insert(h.collider()->sceneObject().name);
    return names;
}

// Starting at the origin with a unit direction makes the distance of a hit equal to its z, which
// RaycastIsTheNearestOfRaycastAll checks.
const Ray forward({0, 0, 0}, Vector3::forward());

TEST(Physics, RaycastKeepsTheNearestHitWithPointNormalDistanceAndCollider) {
    TestWorld w;
    Row row(w);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.collider(), row.colliders[0]);
    // The boxes have a collider but no body, so a hit on one carries a null body while its
    // transform is still the box's own.
    EXPECT_EQ(hit.rigidBody(), nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR((hit.point - Vector3(0, 0, 4.5f)).magnitude(), 0, 1e-3f);
    EXPECT_NEAR((hit.normal - Vector3(0, 0, -1)).magnitude(), 0, 1e-3f);
    EXPECT_EQ(hit.transform(), &row.colliders[0]->transform());

    // From z = 40 looking back, the ball's far side comes first: 25 + 0.5 = 25.5, and 40 - 25.5 =
    // 14.5. The same RaycastHit is used again, so the null body of the first hit must be
    // overwritten.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 40}, Vector3::back()), hit));
    EXPECT_EQ(hit.rigidBody(), row.body);
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, 1, 1e-3f) << "the normal faces the ray";
}

// One cast along the forward ray through a Row, with what the single cast and the full cast must
// find under the same limits.
struct RayCase {
    const char* name;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    const char* nearest;  // "" for no hit
    std::set<std::string> all;
};

class RayCases : public testing::TestWithParam<RayCase> {};

TEST_P(RayCases, RaycastIsTheNearestOfRaycastAll) {
    TestWorld w;
    Row row(w);
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool any = Physics::Raycast(forward, hit, c.maxDistance, c.mask, c.triggers);
    // The collider is read only when the cast reported a hit; a miss is compared as an empty name.
    EXPECT_EQ(any ? hit.collider()->sceneObject().name : std::string(), c.nearest);
    // The overload without a hit must give the same answer as the one that fills it in.
    EXPECT_EQ(any, Physics::Raycast(forward, c.maxDistance, c.mask, c.triggers));

    std::vector<RaycastHit> hits;
    int n = Physics::RaycastAll(forward, hits, c.maxDistance, c.mask, c.triggers);
    EXPECT_EQ(n, static_cast<int>(hits.size()));
    EXPECT_EQ(Names(hits), c.all);
    for (auto& h : hits) {
        EXPECT_LE(h.distance, c.maxDistance);
        EXPECT_NEAR(h.distance, h.point.z, 1e-3f);
    }
    // On a miss the list is expected to be empty, and min_element would then return end(), which
    // must not be dereferenced.
    if (any) {
        // The nearest hit is searched for here, so the test does not require RaycastAll to sort
        // its list by distance.
        auto nearest = std::min_element(hits.begin(), hits.end(),
                                        [](auto& a, auto& b) { return a.distance < b.distance; });
        EXPECT_EQ(nearest->collider(), hit.collider());
        EXPECT_FLOAT_EQ(nearest->distance, hit.distance);
    }
}

using Q = QueryTriggerInteraction;
// Near faces decide what is in reach. A limit of 4 ends before box5 at 4.5; 12 passes box10 at
// 9.5, but the default mask drops it; 16 takes in box15 at 14.5 and stops short of box20 at 19.5.
// Box20 is a trigger, so it shows up only where Collide is asked for and layer 0 is in the mask.
INSTANTIATE_TEST_SUITE_P(
    Masks, RayCases,
    testing::Values(
        RayCase{"DefaultMaskSkipsIgnoreRaycastAndTriggers", Physics::infinity, Physics::defaultRaycastLayers, Q::UseGlobal,
                "box5", {"box5", "box15", "ball25"}},
        RayCase{"ShortRay", 12, Physics::defaultRaycastLayers, Q::UseGlobal, "box5", {"box5"}},
        RayCase{"TooShort", 4, Physics::allLayers, Q::UseGlobal, "", {}},
        RayCase{"AllLayers", 16, Physics::allLayers, Q::UseGlobal, "box5", {"box5", "box10", "box15"}},
        RayCase{"OnlyLayer8", Physics::infinity, 1 << 8, Q::UseGlobal, "box15", {"box15", "ball25"}},
        RayCase{"TriggersAsked", Physics::infinity, 1 << 0, Q::Collide, "box5", {"box5", "box20"}},
        RayCase{"NoLayer", Physics::infinity, 0, Q::Collide, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The mask 1 << 0 leaves box5 and the trigger box20. With the global setting on, a call that names
// no trigger mode gets both, while an explicit Ignore overrides the setting and gets box5 alone.
TEST(Physics, GlobalTriggerSettingAppliesWhenTheCallDoesNotSay) {
    TestWorld w;
    Row row(w);
    std::vector<RaycastHit> hits;
    Physics::SetQueriesHitTriggers(true);
    EXPECT_EQ(Names(Physics::RaycastAll(forward, Physics::infinity, 1 << 0)), (std::set<std::string>{"box5", "box20"}));
    EXPECT_EQ(Names(Physics::RaycastAll(forward, Physics::infinity, 1 << 0, Q::Ignore)), std::set<std::string>{"box5"});
}

TEST(Physics, AStaticRaySeesWhatRaycastAllSeesButTheBodies) {
    TestWorld w;
    Row row(w);
    std::vector<RaycastHit> hits;
    // The same list serves both passes. The first finds three boxes and the second four, with the
    // trigger, so hits left from the first pass would make it seven and break the count.
    for (Q q : {Q::UseGlobal, Q::Collide}) {
        const int n = Physics::RaycastAllStatic(forward, hits, Physics::infinity, Physics::allLayers, q);
        EXPECT_EQ(n, static_cast<int>(hits.size()));
        std::set<std::string> expected = Names(Physics::RaycastAll(forward, Physics::infinity, Physics::allLayers, q));
        // Erasing must remove exactly one name. That proves the ordinary cast did see the ball, so
        // its absence from the static cast means something.
        ASSERT_EQ(expected.erase("ball25"), 1u);
        EXPECT_EQ(Names(hits), expected);
        for (auto& h : hits) EXPECT_EQ(h.rigidBody(), nullptr);
    }
}

// The mask is applied to each collider's own object, not to the body's: the near box is skipped
// for its layer, and the ray goes on to the far sphere of the same body at 8 - 0.5 = 7.5. With all
// layers both colliders are reported, though they share one body.
TEST(Physics, RaysSeeCollidersOfABodyOneByOneWithTheirOwnLayers) {
    TestWorld w;
    SceneObject* root = Place(w, "root", {0, 0, 0});
    RigidBody* body = root->AddComponent<RigidBody>();
    body->isKinematic = true;
    SceneObject* nearPart = Place(w, "near", {0, 0, 5}, &root->transform());
    nearPart->AddComponent<BoxCollider>();
    nearPart->layer = Physics::ignoreRaycastLayer;
    SceneObject* farPart = Place(w, "far", {0, 0, 8}, &root->transform());
    farPart->AddComponent<SphereCollider>();
    w.Step();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.collider()->sceneObject().name, "far");
    EXPECT_EQ(hit.rigidBody(), body);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_EQ(Names(Physics::RaycastAll(forward, Physics::infinity, Physics::allLayers)),
              (std::set<std::string>{"near", "far"}));
}


// Rays between which nothing moved reuse the last sync; each kind of change in between must still be seen.
struct QueryChange {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing; they reach the
    // ray through the namespace-scope constant.
    void (*change)(Row&);
    const char* nearest;  // along the forward ray after the change
    float distance;
};

class QueryChanges : public ::testing::TestWithParam<QueryChange> {};

TEST_P(QueryChanges, ARayAfterTheChangeSeesIt) {
    TestWorld w;
    Row row(w);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    ASSERT_EQ(hit.collider(), row.colliders[0]);
    ASSERT_TRUE(Physics::Raycast(forward, hit)) << "a second ray with nothing changed";
    ASSERT_EQ(hit.collider(), row.colliders[0]);
    // No world step follows the change: the next ray itself has to notice it, after two rays that
    // left everything in sync.
    GetParam().change(row);
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.collider()->sceneObject().name, GetParam().nearest);
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f);
}

// Where box5 leaves the ray's path or is filtered out, the next hit is box15 at 14.5, since box10
// is on the Ignore Raycast layer. Thinning box5 to 0.1 leaves its centre at 5 and moves its face
// to 5 - 0.05 = 4.95.
INSTANTIATE_TEST_SUITE_P(
    Physics, QueryChanges,
    ::testing::Values(
        QueryChange{"Moved", [](Row& r) { r.colliders[0]->transform().SetPosition({5, 0, 5}); }, "box15", 14.5f},
        QueryChange{"ParentMoved",
                    [](Row& r) {
                        SceneObject* parent = SceneObject::Create("parent");
                        r.colliders[0]->transform().SetParent(&parent->transform());
                        (void)Physics::Raycast(forward);
                        // The ray just above has already taken in the new parent, so this move is
                        // the one change left, and it never touches the collider's own transform.
                        parent->transform().SetPosition({0, 0, 30});
                    },
                    "box15", 14.5f},
        QueryChange{"Scaled", [](Row& r) { r.colliders[0]->transform().SetLocalScale({1, 1, 0.1f}); }, "box5", 4.95f},
        QueryChange{"Resized", [](Row& r) { static_cast<BoxCollider*>(r.colliders[0])->size = {1, 1, 0.1f}; },
                    "box5", 4.95f},
        QueryChange{"Recentred", [](Row& r) { r.colliders[0]->center = {3, 0, 0}; }, "box15", 14.5f},
        QueryChange{"Relayered", [](Row& r) { r.colliders[0]->sceneObject().layer = Physics::ignoreRaycastLayer; },
                    "box15", 14.5f},
        QueryChange{"MadeTrigger", [](Row& r) { r.colliders[0]->isTrigger = true; }, "box15", 14.5f},
        QueryChange{"Disabled", [](Row& r) { r.colliders[0]->SetEnabled(false); }, "box15", 14.5f},
        QueryChange{"Deactivated", [](Row& r) { r.colliders[0]->sceneObject().SetActive(false); }, "box15", 14.5f},
        QueryChange{"BodyMovedIn",
                    [](Row& r) {
                        // The ball's near side is now at 2 - 0.5 = 1.5, ahead of box5.
                        r.body->transform().SetPosition({0, 0, 2});
                        r.body->sceneObject().layer = 0;
                    },
                    "ball25", 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Each frame casts the same ray three times: after the step, with nothing changed, and after a
// change that forces a full sync. The values are compared exactly, and index by index, so the
// order of the hits must agree too.
TEST(Physics, AReusedSyncGivesTheHitsOfAFullOne) {
    TestWorld w;
    Row row(w);
    RigidBody* falling = Ball(w, "falling", {0, 3, 12});
    w.Step();
    for (int step = 0; step < 20; ++step) {
        w.Step();
        const Ray down({0, 10, 12}, Vector3::down());
        std::vector<RaycastHit> first, reused, full;
        Physics::RaycastAll(down, first, Physics::infinity, Physics::allLayers, QueryTriggerInteraction::Collide);
        Physics::RaycastAll(down, reused, Physics::infinity, Physics::allLayers, QueryTriggerInteraction::Collide);
        // Putting a transform where it is counts as a change: the next ray syncs everything again.
        row.colliders[1]->transform().SetLocalPosition(row.colliders[1]->transform().localPosition());
        Physics::RaycastAll(down, full, Physics::infinity, Physics::allLayers, QueryTriggerInteraction::Collide);
        // Without this, three empty lists would agree and the frame would prove nothing.
        ASSERT_FALSE(first.empty());
        ASSERT_EQ(first.size(), reused.size());
        ASSERT_EQ(first.size(), full.size());
        for (size_t i = 0; i < first.size(); ++i)
            for (const auto* other : {&reused, &full}) {
                const RaycastHit& a = first[i];
                const RaycastHit& b = (*other)[i];
                EXPECT_EQ(a.collider(), b.collider());
                EXPECT_EQ(a.distance, b.distance);
                EXPECT_EQ(a.point, b.point);
                EXPECT_EQ(a.normal, b.normal);
            }
    }
    // Shows that the ball really moved between frames, so the casts were compared over changing
    // poses.
    EXPECT_LT(falling->transform().position().y, 3.0f) << "the ball fell through the rays' path";
}

}  // namespace
