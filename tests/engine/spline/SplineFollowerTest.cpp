// Followers carry the runner along its path and steer it sideways; positioners carry the enemy-attack
// player between stops.
#include "engine/spline/SplineFollower.h"

#include <gtest/gtest.h>

#include "engine/spline/SplinePositioner.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// The default tolerance allows for float rounding in the path's arithmetic.
void ExpectVector(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A straight 10-unit path along +x and a follower on it.
struct Track {
    // Both components belong to objects of the TestWorld, so a Track must not be used after its
    // world is gone.
    SplinePath* path;
    SplineFollower* follower;
};

Track MakeTrack(TestWorld& w, float speed) {
    Track t;
    t.path = w.Create("path")->AddComponent<SplinePath>();
    // With a length of 10, a position p on the path is x = 10 * p, which the expected values below
    // use.
    t.path->points = {{0, 0, 0}, {10, 0, 0}};
    t.follower = w.Create("runner")->AddComponent<SplineFollower>();
    t.follower->spline = t.path;
    t.follower->followSpeed = speed;
    return t;
}

TEST(SplineFollowerTest, AFollowerAtSpeedZeroStays) {
    TestWorld w;
    Track t = MakeTrack(w, 0);
    // Set before the first Step, so the follower begins at 0.3 of the path, x = 3.
    t.follower->startPosition = 0.3;
    w.Step(60);
    // Exact equality is meant: sixty frames at speed zero must not let the position drift even by
    // rounding.
    EXPECT_EQ(t.follower->position(), 0.3);
    ExpectVector(t.follower->transform().position(), {3, 0, 0});
}

TEST(SplineFollowerTest, AFollowerTravelsAtItsSpeedFacingAlongAndStopsAtTheEnd) {
    TestWorld w;
    Track t = MakeTrack(w, 2);
    w.StepSeconds(1.0);
    EXPECT_NEAR(t.follower->transform().position().x, 2.0f, 1e-3f);
    ExpectVector(t.follower->transform().forward(), Vector3::right());
    // Ten more seconds at speed 2 would lead to x = 22. The position is held at 1.0 and does not
    // wrap round.
    w.StepSeconds(10.0);
    EXPECT_EQ(t.follower->position(), 1.0);
    ExpectVector(t.follower->transform().position(), {10, 0, 0});
    t.follower->followSpeed = -5;
    w.StepSeconds(1.0);
    // One second at -5 leads from 10 back to 5. Had the overshoot been kept, the follower would
    // still be past the end.
    EXPECT_NEAR(t.follower->transform().position().x, 5.0f, 1e-3f);
}

TEST(SplineFollowerTest, TheLateralOffsetMovesItToTheRightOfItsWay) {
    TestWorld w;
    Track t = MakeTrack(w, 0);
    t.follower->startPosition = 0.5;
    w.Step();
    t.follower->SetLateralOffset(1.5f);
    // The setter writes into the first offset key, so the steering and the key's data are one
    // value, whichever of the two is written.
    EXPECT_EQ(t.follower->offsetModifier.keys[0].offset.x, 1.5f);
    w.Step();
    // Travelling along +x, the right-hand side is -z.
    ExpectVector(t.follower->transform().position(), {5, 0, -1.5f});
    // Writing the key directly is enough; the next Step places the follower by it, and
    // lateralOffset reads the same key back.
    t.follower->offsetModifier.keys[0].offset.x = -2;
    w.Step();
    ExpectVector(t.follower->transform().position(), {5, 0, 2});
    EXPECT_EQ(t.follower->lateralOffset(), -2.0f);
}

TEST(SplineFollowerTest, WithoutOffsetKeysSteeringAddsOneAndSaysSo) {
    TestWorld w;
    Track t = MakeTrack(w, 0);
    t.follower->offsetModifier.keys.clear();
    w.Step();
    // Reading without a key gives 0 and adds none; it is the first SetLateralOffset that adds the
    // key and logs the error.
    EXPECT_EQ(t.follower->lateralOffset(), 0.0f);
    t.follower->SetLateralOffset(1);
    // By this second call the key exists, so the value is replaced without another error line.
    t.follower->SetLateralOffset(2);
    w.Step();
    ExpectVector(t.follower->transform().position(), {0, 0, -2});
    EXPECT_EQ(w.CountLines("[error] SplineFollower on 'runner' has no offset key"), 1);
}

TEST(SplineFollowerTest, WithoutAPathItStaysAndIsReportedOnce) {
    TestWorld w;
    SplineFollower* f = w.Create("lost")->AddComponent<SplineFollower>();
    f->transform().SetPosition({1, 1, 1});
    // Five frames without a spline must leave a single line in the log and the object where it was
    // put.
    w.Step(5);
    ExpectVector(f->transform().position(), {1, 1, 1});
    EXPECT_EQ(w.CountLines("[error] SplineFollower on 'lost' has no spline"), 1);
}

TEST(SplinePositionerTest, APositionerPlacesItsObjectAndFollowsATweenOfItsPosition) {
    TestWorld w;
    SplinePath* path = w.Create("path")->AddComponent<SplinePath>();
    path->points = {{0, 0, 0}, {0, 0, 8}};
    SplinePositioner* p = w.Create("player")->AddComponent<SplinePositioner>();
    p->spline = path;
    p->position = 0.25;
    w.Step();
    // A quarter of the 8-unit path is z = 2.
    ExpectVector(p->transform().position(), {0, 0, 2});
    ExpectVector(p->transform().forward(), Vector3::forward());
    // The travel between stops: a double tween of the position, over 1 s.
    Tweens::To([p] { return p->position; }, [p](double v) { p->SetPosition(v); }, 0.75, 1.0f)
        .SetEase(Ease::Linear)
        .SetLink(p);
    // Halfway through a linear tween from 0.25 to 0.75 the position is 0.5, which is z = 4.
    w.StepSeconds(0.5);
    ExpectVector(p->transform().position(), {0, 0, 4});
    w.StepSeconds(0.5);
    EXPECT_EQ(p->position, 0.75);
    ExpectVector(p->transform().position(), {0, 0, 6});
    // A field written directly is applied on the next frame.
    p->position = 1.0;
    w.Step();
    ExpectVector(p->transform().position(), {0, 0, 8});
}

}  // namespace
