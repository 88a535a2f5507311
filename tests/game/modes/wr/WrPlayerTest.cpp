#include "game/modes/wr/WrPlayer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/input/KeyCode.h"
#include "engine/springbone/SpringBoneChain.h"
#include "tests/game/modes/wr/WrTestRig.h"

using namespace Engine;

namespace WrTests {
namespace {

class WrPlayerTest : public WrWorldTest {};

TEST_F(WrPlayerTest, StartShowsTheShortestWhipNumbersTheSegmentsAndStandsStill) {
    Load();
    EXPECT_EQ(player->nbStacks(), 3);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Shown(i), i < 3) << i;
        EXPECT_EQ(segments[static_cast<size_t>(i)]->ID(), i);
    }
    EXPECT_EQ(player->splineFollower()->followSpeed, 0);
    EXPECT_FLOAT_EQ(whip->SpringChain()->damping, 0.2f);
    EXPECT_FLOAT_EQ(whip->SpringChain()->elasticity, 0.1f);
    EXPECT_TRUE(Errors().empty()) << world.AllLines();
}

// The cut's arithmetic: 10 segments, at least 3.
struct CutCase {
    int grows;      // pick-ups before the cut, from 3 shown
    int id;         // the segment the saw touches
    int stacksAfter;
    int ejected;
};

class WrCutTest : public WrWorldTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(WrCutTest, ASawCutsFromTheSegmentItTouchesAndTheLostSegmentsFlyOff) {
    const CutCase c = GetParam();
    Load();
    for (int i = 0; i < c.grows; ++i) player->Grow();
    std::vector<Vector3> starts;
    for (int i = 0; i < 10; ++i) starts.push_back(segments[static_cast<size_t>(i)]->transform().position());

    player->Cut(c.id);
    EXPECT_EQ(player->nbStacks(), c.stacksAfter);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Shown(i), i < c.stacksAfter) << i;
    std::vector<SceneObject*> loose = All("Loose(Clone)");
    ASSERT_EQ(static_cast<int>(loose.size()), c.ejected);
    // One from each of the first k segments, in order, turned -90 degrees about x, out of reach for now.
    for (size_t i = 0; i < loose.size(); ++i) {
        EXPECT_LT((loose[i]->transform().position() - starts[i]).magnitude(), 1e-4f) << i;
        EXPECT_LT(Quaternion::Angle(loose[i]->transform().rotation(), Quaternion::Euler({-90, 0, 0})), 0.01f);
        EXPECT_FALSE(loose[i]->GetComponent<WrCollectible>()->active());
    }
    EXPECT_TRUE(Errors().empty()) << world.AllLines();
}

INSTANTIATE_TEST_SUITE_P(Cases, WrCutTest,
                         ::testing::Values(CutCase{5, 5, 5, 3},   // 8 shown, cut at 5: 3 lost
                                           CutCase{5, 1, 3, 5},   // 8 shown, cut at 1: down to the minimum
                                           CutCase{0, 0, 3, 0},   // the shortest whip loses nothing
                                           CutCase{5, 9, 8, 0},   // a hidden segment's ID beyond the length
                                           CutCase{27, 9, 10, 10}  // 30 stacked: 20 lost, one per segment flies
                                           ));

TEST_F(WrPlayerTest, PickUpsBeyondTheSegmentCountShowEverySegment) {
    Load();
    for (int i = 0; i < 12; ++i) player->Grow();
    EXPECT_EQ(player->nbStacks(), 15);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Shown(i)) << i;
}

TEST_F(WrPlayerTest, AHundredPixelDragRightMovesTheOffsetByOneAndNeverBeyondTheLimit) {
    Load({.sensitivity = 0.01f, .xLimit = 1.5f});
    const float w = static_cast<float>(Screen::width());
    SplineFollower* f = player->splineFollower();
    world.PointerDown(0.5f, 0.5f);
    world.Step();
    world.PointerMove(0.5f + 50 / w, 0.5f);
    world.Step();
    world.PointerMove(0.5f + 100 / w, 0.5f);
    world.Step();
    EXPECT_NEAR(f->lateralOffset(), 1.0f, 1e-3f);
    // Another 100 pixels would take it to 2: clamped.
    world.PointerMove(0.5f + 200 / w, 0.5f);
    world.Step();
    EXPECT_NEAR(f->lateralOffset(), 1.5f, 1e-4f);
    // The offset stays when the pointer is up, and a new press starts from where the finger lands.
    world.PointerUp(0.5f + 200 / w, 0.5f);
    world.Step();
    world.PointerDown(0.1f, 0.5f);
    world.Step();
    EXPECT_NEAR(f->lateralOffset(), 1.5f, 1e-4f);
    world.PointerMove(0.1f - 300 / w, 0.5f);
    world.Step();
    EXPECT_NEAR(f->lateralOffset(), -1.5f, 1e-4f);
}

TEST_F(WrPlayerTest, PlayRunsAtSpeedAndTheEndStopsAndDances) {
    Load();
    Vector3 start = player->transform().position();
    world.StepSeconds(0.5);
    EXPECT_LT((player->transform().position() - start).magnitude(), 1e-4f) << "still before play";
    player->OnInGameEnter();
    world.StepSeconds(1.0);
    EXPECT_NEAR(player->transform().position().z - start.z, 6.0f, 0.2f);
    player->OnInGameExit();
    world.Step();
    Vector3 stopped = player->transform().position();
    world.StepSeconds(0.5);
    EXPECT_LT((player->transform().position() - stopped).magnitude(), 1e-4f);
    EXPECT_TRUE(player->animator()->IsInState("Dance") || player->animator()->nextStateName() == "Dance");
}

TEST_F(WrPlayerTest, AWallWithinFiveUnitsAheadStartsTheAttack) {
    // A wall on layer 8 at 5.8 units (its face at 5.3), a box on another layer nearer.
    Load({.extraObjects = R"(
  {"id": "wall", "name": "Wall", "layer": 8, "position": [0, 1, 5.8], "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 1]}}]},
  {"id": "other", "name": "Other", "position": [0, 0.5, 2], "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 0.2]}}]})"});
    Animator* a = player->animator();
    world.Step();
    EXPECT_FALSE(a->GetBool("Attack"));
    player->splineFollower()->SetPosition(0.01);  // one unit on: the face is 4.3 ahead
    world.Step();
    EXPECT_TRUE(a->GetBool("Attack"));
    // Off to the side, the ray misses.
    player->splineFollower()->SetLateralOffset(3);
    player->splineFollower()->Place();
    world.Step();
    EXPECT_FALSE(a->GetBool("Attack"));
}

TEST_F(WrPlayerTest, TheSpaceKeyStrikesWithTheWhippingFeelForHalfASecond) {
    Load();
    SpringBoneChain* chain = whip->SpringChain();
    world.Key(KeyCode::Space, true);
    world.Step();
    world.Key(KeyCode::Space, false);
    EXPECT_FLOAT_EQ(chain->damping, 0.05f);
    EXPECT_FLOAT_EQ(chain->elasticity, 0.3f);
    world.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(chain->damping, 0.05f);
    world.StepSeconds(0.15);
    EXPECT_FLOAT_EQ(chain->damping, 0.2f);
    EXPECT_FLOAT_EQ(chain->elasticity, 0.1f);
}

}  // namespace
}  // namespace WrTests
