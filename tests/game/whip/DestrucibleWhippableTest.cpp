/*
 * Checks when a crate bursts and where its pieces go. The crate's scene text is assembled here,
 * added to the whip rig and loaded; the tests then bring about a contact, by calling the crate's
 * collider directly or by dropping a ball on it. Burst reads the outcome from the bodies and
 * colliders, and the velocities show the directions drawn.
 */
#include "game/whip/DestrucibleWhippable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/whip/BoneCollider.h"
#include "tests/game/whip/WhipTestSupport.h"

namespace WhipTests {
namespace {

using Engine::RigidBody;
using Engine::Vector3;

constexpr int kPieces = 24;
constexpr float kForce = 5;

// A crate at (3, 0.5, 4) built of kPieces kinematic pieces, 2 apart and without gravity, so that a piece's velocity after
// the burst is its burst velocity. The crate's own body and box are kinematic too.
std::string CrateObjects(bool holdable) {
    std::ostringstream s;
    s << R"(  {"id": "crate", "name": "Crate", "position": [3, 0.5, 4], "components": [
     {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
     {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
     {"type": "BoneCollider", "fields": {"m_Radius": 0.5}},
     {"type": "DestrucibleWhippable", "fields": {
       "whipControllerRef": {"asset": "data/WhipRef.asset.json"},
       "hitFX": {"template": "templates/TestHit.json"},
       "inputPressed": {"asset": "data/InputPressed.asset.json"},
       "onWhipSlap": {"asset": "data/OnWhipSlap.asset.json"},
       "onWhipHold": {"asset": "data/OnWhipHold.asset.json"},
       "holdable": )"
      << (holdable ? "true" : "false") << R"(, "explosionForce": )" << kForce << "}}]}";
    // A grid of 4 columns and 6 rows, x from -3 to 3 and y from -5 to 5: piece 5 is at (-1, -3). i
    // / 4 is an integer division, which gives the row.
    for (int i = 0; i < kPieces; ++i)
        s << R"(,
  {"id": "p)" << i << R"(", "name": "Piece", "parent": "crate", "position": [)" << (i % 4) * 2.0f - 3
          << ", " << (i / 4) * 2.0f - 5 << R"(, 0], "components": [
     {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
     {"type": "BoxCollider", "fields": {"size": [0.1, 0.1, 0.1]}}]})";
    return s.str();
}

class DestrucibleWhippableTest : public WhipWorldTest {
protected:
    void LoadRig(bool holdable, const std::string& more = "") {
        RigOptions o;
        o.withTarget = false;
        // The extra text continues a JSON list, so the comma is added only when there is some.
        o.extraObjects = CrateObjects(holdable) + (more.empty() ? "" : ",\n" + more);
        LoadOrFail(RigScene(o));
        world.Step();
    }
    DestrucibleWhippable* Crate() const { return Get<DestrucibleWhippable>("Crate"); }
    // True only when the burst is complete: every body released and both of the crate's colliders
    // off.
    bool Burst() const {
        for (const auto& b : Crate()->rigidbodies())
            if (b->isKinematic) return false;
        return !Get<Engine::BoxCollider>("Crate")->enabled() && !Get<BoneCollider>("Crate")->enabled();
    }
};

TEST_F(DestrucibleWhippableTest, ASlapSendsEveryPieceTowardsPositiveZAlongIntegerDirections) {
    LoadRig(false);
    // The crate's own body is in the list beside the pieces.
    ASSERT_EQ(Crate()->rigidbodies().size(), static_cast<size_t>(kPieces + 1));
    EXPECT_FALSE(Burst());
    Get<BoneCollider>("Crate")->OnCollision({3, 0.5f, 3.5f});
    ASSERT_TRUE(Burst());
    world.StepSeconds(0.05);

    std::set<int> seenA, seenB;
    for (const auto& ref : Crate()->rigidbodies()) {
        const Vector3 v = ref->velocity();
        EXPECT_NEAR(v.magnitude(), kForce, 1e-3f);
        ASSERT_GT(v.z, 0) << "every piece flies towards +z";
        // v = force * (a, b, 1) / |(a, b, 1)|, so a and b are v.x / v.z and v.y / v.z.
        const float a = v.x / v.z, b = v.y / v.z;
        // With a = 2 and b = -3 the length is sqrt(14), about 3.74, and v about (2.67, -4.01,
        // 1.34); dividing by z gives 2 and -3 back.
        EXPECT_NEAR(a, std::round(a), 1e-3f);
        EXPECT_NEAR(b, std::round(b), 1e-3f);
        EXPECT_GE(std::lround(a), -3);
        EXPECT_LE(std::lround(a), 2);
        EXPECT_GE(std::lround(b), -3);
        EXPECT_LE(std::lround(b), 2);
        seenA.insert(static_cast<int>(std::lround(a)));
        seenB.insert(static_cast<int>(std::lround(b)));
    }
    // Drawn, not fixed.
    EXPECT_GE(seenA.size(), 3u);
    // Three different values of the six allowed are enough to tell a draw from one fixed
    // direction.
    EXPECT_GE(seenB.size(), 3u);
}

TEST_F(DestrucibleWhippableTest, AGrabbedCrateIsHeldAndStillBursts) {
    LoadRig(true);
    world.PointerDown(0.5f, 0.5f);
    // The press has to be seen by a step before the contact, so that the hit counts as a grab.
    world.Step();
    Get<BoneCollider>("Crate")->OnCollision({3, 0.5f, 3.5f});
    EXPECT_TRUE(Crate()->held());
    EXPECT_TRUE(Burst());
}

TEST_F(DestrucibleWhippableTest, AnythingThatStartsTouchingItBurstsIt) {
    // A ball dropped onto the crate; the whip never touches it.
    LoadRig(false, R"(  {"id": "ball", "name": "Ball", "position": [3, 2, 4], "components": [
     {"type": "RigidBody"}, {"type": "SphereCollider", "fields": {"radius": 0.2}}]})");
    // The ball's lowest point starts 0.8 above the crate's top, a fall of about 0.4 seconds: not
    // there after 0.3, landed by 0.8.
    world.StepSeconds(0.3);
    EXPECT_FALSE(Burst());
    world.StepSeconds(0.5);
    EXPECT_TRUE(Burst());
    // The contact calls Interact without the whip's one-contact rule: the crate slapped again.
    EXPECT_TRUE(Crate()->active());
}

}  // namespace
}  // namespace WhipTests
