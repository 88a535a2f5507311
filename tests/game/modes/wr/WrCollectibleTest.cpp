#include "game/modes/wr/WrCollectible.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/assets/Instantiate.h"
#include "engine/core/TemplateRef.h"
#include "engine/physics/Collider.h"
#include "tests/game/modes/wr/WrTestRig.h"

using namespace Engine;

namespace WrTests {
namespace {

class WrCollectibleTest : public WrWorldTest {};

TEST_F(WrCollectibleTest, RunningIntoOneGrowsTheWhipOnceAndShrinksItAwayInAQuarterSecond) {
    Load({.extraObjects = CollectibleObject("gem", {0, 1, 3})});
    SceneObject* gem = Obj("gem");
    player->OnInGameEnter();
    ASSERT_GE(StepUntil([&] { return player->nbStacks() == 4; }, 1.0), 0) << world.AllLines();
    std::vector<SceneObject*> fx = All("WrFx(Clone)");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_LT((fx[0]->transform().position() - Vector3{0, 1, 3}).magnitude(), 1e-4f);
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
    for (int i = 0; i < 60; ++i) {
        SceneObject* copy = Instantiate(TemplateRef{"tests/WrLoose.json"}, Vector3{50.0f + 10 * static_cast<float>(i), 30, 0},
                                        Quaternion::identity());
        copy->GetComponent<WrCollectible>()->Eject();
        world.Step(2);  // past the next fixed step
        Vector3 v = copy->GetComponent<WrCollectible>()->rigidBody()->velocity();
        EXPECT_NEAR(v.magnitude(), 20.0f, 1e-3f);
        EXPECT_NEAR(v.y, v.z, 1e-3f);
        float side = v.x / v.y;
        int r = static_cast<int>(std::lround(side));
        EXPECT_NEAR(side, static_cast<float>(r), 1e-3f);
        sides.insert(r);
    }
    EXPECT_EQ(sides, (std::set<int>{-3, -2, -1, 0, 1, 2}));
}

}  // namespace
}  // namespace WrTests
