/*
 * Covers what becomes of a collectible: picked up by the runner, thrown off by a cut, and taken
 * back from its pool. Some tests let the stepped world bring about the contact; others call
 * OnTriggerEnter by hand, so the moment of contact is exact. The timing checks sit on either side
 * of two spans, half a second out of reach after Eject and a quarter second of shrinking after a
 * pick-up. The last test plays one scenario in two worlds, with and without the pool, records each
 * as a Flight and compares the two.
 */
#include "game/modes/wr/WrCollectible.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <ostream>
#include <set>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/TemplatePool.h"
#include "engine/core/TemplateRef.h"
#include "engine/physics/Collider.h"
#include "game/modes/wr/WrModule.h"
#include "tests/game/modes/wr/WrTestRig.h"
#include "tests/support/AllocationCounter.h"

using namespace Engine;

namespace WrTests {
namespace {

class WrCollectibleTest : public WrWorldTest {};

TEST_F(WrCollectibleTest, RunningIntoOneGrowsTheWhipOnceAndShrinksItAwayInAQuarterSecond) {
    Load({.extraObjects = CollectibleObject("gem", {0, 1, 3})});
    SceneObject* gem = Obj("gem");
    player->OnInGameEnter();
    // At 6 units a second the runner's capsule (radius 0.4) meets the sphere (radius 0.5) at z 3 -
    // 0.9 = 2.1, after about 0.35 s, well inside the limit.
    ASSERT_GE(StepUntil([&] { return player->nbStacks() == 4; }, 1.0), 0) << world.AllLines();
    std::vector<SceneObject*> fx = All("WrFx(Clone)");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_LT((fx[0]->transform().position() - Vector3{0, 1, 3}).magnitude(), 1e-4f);
    // Half of 0.25 s leaves scale 0.5; the tolerance of 0.08 is worth 0.02 s of shrinking, room
    // for the step in which the contact fell.
    world.StepSeconds(0.125);
    EXPECT_NEAR(gem->transform().localScale().x, 0.5f, 0.08f) << "linear";
    world.StepSeconds(0.15);
    EXPECT_NEAR(gem->transform().localScale().x, 0.0f, 1e-4f);
    // Still there and still active; the whip's segments passing through it take nothing.
    world.StepSeconds(1.0);
    EXPECT_TRUE(gem->activeSelf());
    EXPECT_TRUE(gem->GetComponent<WrCollectible>()->active());
    EXPECT_EQ(player->nbStacks(), 4);
    EXPECT_EQ(Count("WrFx(Clone)"), 1);
}

TEST_F(WrCollectibleTest, AnEjectedOneCannotBePickedUpForHalfASecond) {
    Load();
    // Ten units from a runner that stands still, so the contacts made by hand are the ones that
    // count.
    SceneObject* copy = Instantiate(TemplateRef{"tests/WrLoose.json"}, Vector3{0, 1, 10}, Quaternion::identity());
    WrCollectible* c = copy->GetComponent<WrCollectible>();
    Collider* runner = player->GetComponent<Collider>();
    c->Eject();
    c->OnTriggerEnter(*runner);
    world.StepSeconds(0.45);
    c->OnTriggerEnter(*runner);
    EXPECT_EQ(player->nbStacks(), 3);
    world.StepSeconds(0.1);
    EXPECT_TRUE(c->active());
    c->OnTriggerEnter(*runner);
    EXPECT_EQ(player->nbStacks(), 4);
}

TEST_F(WrCollectibleTest, CutOffSegmentsFlyThroughTheRunnerWithoutBeingCollected) {
    Load();
    for (int i = 0; i < 5; ++i) player->Grow();
    player->Cut(5);
    ASSERT_EQ(Count("Loose(Clone)"), 3);
    world.StepSeconds(1.0);
    EXPECT_EQ(player->nbStacks(), 5);
    for (SceneObject* o : All("Loose(Clone)")) EXPECT_GT(o->transform().position().y, 3) << "flown off";
}

TEST_F(WrCollectibleTest, EjectionIsTwentyUnitsPerSecondUpForwardAndASideStepFromMinusThreeToTwo) {
    Load();
    std::set<int> sides;
    // Sixty ejections give the six side values room to turn up, which the set comparison at the
    // end needs. The copies start ten apart and high above the rig.
    for (int i = 0; i < 60; ++i) {
        SceneObject* copy = Instantiate(TemplateRef{"tests/WrLoose.json"}, Vector3{50.0f + 10 * static_cast<float>(i), 30, 0},
                                        Quaternion::identity());
        copy->GetComponent<WrCollectible>()->Eject();
        world.Step(2);  // past the next fixed step
        Vector3 v = copy->GetComponent<WrCollectible>()->rigidBody()->velocity();
        EXPECT_NEAR(v.magnitude(), 20.0f, 1e-3f);
        EXPECT_NEAR(v.y, v.z, 1e-3f);
        // Dividing by v.y undoes the scaling to length 20: side 2 flies as (2, 1, 1) * 20 /
        // sqrt(6), about (16.3, 8.2, 8.2), and the ratio gives 2 again.
        float side = v.x / v.y;
        int r = static_cast<int>(std::lround(side));
        EXPECT_NEAR(side, static_cast<float>(r), 1e-3f);
        sides.insert(r);
    }
    EXPECT_EQ(sides, (std::set<int>{-3, -2, -1, 0, 1, 2}));
}

// Plain values, so the record outlives the world it was taken from.
struct Flight {
    Vector3 start, velocity, scale;
    bool outOfReach = false, backInReach = false, collected = false;
};

bool operator==(const Flight& a, const Flight& b) {
    return (a.start - b.start).magnitude() < 1e-5f && (a.velocity - b.velocity).magnitude() < 1e-4f &&
           (a.scale - b.scale).magnitude() < 1e-6f && a.outOfReach == b.outOfReach && a.backInReach == b.backInReach &&
           a.collected == b.collected;
}

std::ostream& operator<<(std::ostream& o, const Flight& f) {
    return o << "start " << f.start.x << "," << f.start.y << "," << f.start.z << " velocity " << f.velocity.x << ","
             << f.velocity.y << "," << f.velocity.z << " scale " << f.scale.x << " out " << f.outOfReach << " back "
             << f.backInReach << " collected " << f.collected;
}

// One level's world, made twice in one test to compare.
class WrCollectiblePoolTest : public WrWorldTest {
public:
    // Two cuts of three segments each, the first cut's collectibles picked up in between; what the second cut's
    // first collectible does, and what the second cut allocates.
    Flight SecondCut(bool pooled, long long* allocations, std::string* problem) {
        // Before Load, since the pool is made as the level loads.
        WrModule::Install();
        Load();
        const TemplateRef loose{"tests/WrLoose.json"};
        // With the pools dropped, the same cuts make their collectibles from the template.
        if (!pooled) TemplatePool::Reset();
        if (pooled && TemplatePool::ParkedCount(loose) != static_cast<int>(segments.size()))
            *problem += "|the level's load made no pool of one collectible per segment";
        Collider* runner = player->GetComponent<Collider>();
        for (int i = 0; i < 3; ++i) player->Grow();
        player->Cut(3);
        std::vector<SceneObject*> first = All("Loose(Clone)");
        if (first.size() != 3) *problem += "|the first cut ejected other than three";
        // Past the half second out of reach, or the contacts below would be ignored.
        world.StepSeconds(0.6);
        for (SceneObject* o : first) o->GetComponent<WrCollectible>()->OnTriggerEnter(*runner);
        world.StepSeconds(0.4);  // shrunk away: back in the pool
        if (pooled && TemplatePool::ParkedCount(loose) != static_cast<int>(segments.size()))
            *problem += "|picked-up collectibles did not go back to their pool";
    
        for (int i = 0; i < 3; ++i) player->Grow();
        const Vector3 from = segments[0]->transform().position();
        // Opened right before the cut and read right after it: All builds a vector, which would be
        // counted too.
        AllocationScope scope;
        player->Cut(3);
        *allocations = scope.allocations();
        Flight f;
        WrCollectible* c = nullptr;
        for (SceneObject* o : All("Loose(Clone)")) {
            if ((o->transform().position() - from).magnitude() > 1e-4f) continue;
            c = o->GetComponent<WrCollectible>();
            if (pooled && std::find(first.begin(), first.end(), o) == first.end()) *problem += "|not taken from the pool";
            break;
        }
        if (!c) {
            *problem += "|no collectible at the first segment";
            return f;
        }
        f.start = c->transform().position();
        f.scale = c->transform().localScale();
        f.outOfReach = !c->active();
        // Their bodies join the world in the next fixed step.
        AllocationScope steps;
        world.Step(2);
        *allocations += steps.allocations();
        f.velocity = c->rigidBody()->velocity();
        world.StepSeconds(0.5);
        f.backInReach = c->active();
        const int before = player->nbStacks();
        c->OnTriggerEnter(*runner);
        f.collected = player->nbStacks() == before + 1;
        return f;
    }

private:
    // testing::Test leaves TestBody pure virtual; the empty one lets a test create this fixture as
    // a local object.
    void TestBody() override {}
};

TEST(WrCollectiblePool, ACutOffCollectibleTakenBackFromItsPoolFliesAsAFreshOneAndTheCutAllocatesNothing) {
    AllocationCounter::RequireInstalled("game_modes_wr_tests");
    std::string problem;
    // -1 fails both checks below, == 0 and > 0, should a run leave its count unset.
    long long pooledAllocations = -1, freshAllocations = -1;
    Flight pooled, fresh;
    {
        // The block ends the first world before the second is made; scene and pool are reached
        // through static calls, so the two must not overlap.
        WrCollectiblePoolTest t;
        pooled = t.SecondCut(true, &pooledAllocations, &problem);
    }
    EXPECT_EQ(problem, "");
    {
        WrCollectiblePoolTest t;
        fresh = t.SecondCut(false, &freshAllocations, &problem);
    }
    EXPECT_EQ(problem, "");
    EXPECT_EQ(pooled, fresh);
    // Equality alone would also hold if both runs went wrong alike, so one is checked by itself.
    EXPECT_TRUE(fresh.outOfReach && fresh.backInReach && fresh.collected) << fresh;
    EXPECT_NEAR(fresh.velocity.magnitude(), 20.0f, 1e-3f);
    EXPECT_EQ(pooledAllocations, 0) << "three collectibles taken from their pool";
    EXPECT_GT(freshAllocations, 0) << "made from their template";
}

}  // namespace
}  // namespace WrTests
