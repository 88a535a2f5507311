#include "game/modes/wr/WrWhipBone.h"

#include <gtest/gtest.h>

#include "tests/game/modes/wr/WrTestRig.h"

using namespace Engine;

namespace WrTests {
namespace {

class WrWhipBoneTest : public WrWorldTest {};

// A saw standing on the track, just behind the runner's side: the whip trails through it when it moves in.
const char* kSaw = R"(
  {"id": "saw", "name": "saw", "position": [3, 1, -1.2], "components": [
     {"type": "SphereCollider", "fields": {"radius": 0.1}}, {"type": "WrSaw"}]})";

TEST_F(WrWhipBoneTest, SetActiveShowsAndArmsTogether) {
    Load();
    WrWhipBone* b = segments[5];
    b->SetActive(true);
    EXPECT_TRUE(Shown(5));
    b->SetActive(false);
    EXPECT_FALSE(Shown(5));
    EXPECT_EQ(b->player(), player);
}

TEST_F(WrWhipBoneTest, ASawEnteringAShownSegmentCutsTheWhipThere) {
    Load({.extraObjects = kSaw});
    for (int i = 0; i < 5; ++i) player->Grow();  // 8 shown: s0 at z 0 .. s7 at z -2.1
    world.Step();
    // The saw sits at s4's place (z -1.2), beside the whip; it moves in.
    Obj("saw")->transform().SetPosition({0.4f, 1, -1.2f});
    ASSERT_GE(StepUntil([&] { return player->nbStacks() != 8; }, 0.5), 0) << world.AllLines();
    EXPECT_EQ(player->nbStacks(), 4);
    EXPECT_EQ(Count("Loose(Clone)"), 4);
}

TEST_F(WrWhipBoneTest, AHiddenSegmentCannotBeCut) {
    Load({.extraObjects = kSaw});
    world.Step();
    Obj("saw")->transform().SetPosition({0.4f, 1, -2.1f});  // s7, hidden
    world.Step(10);
    EXPECT_EQ(player->nbStacks(), 3);
    EXPECT_EQ(Count("Loose(Clone)"), 0);
}

}  // namespace
}  // namespace WrTests
