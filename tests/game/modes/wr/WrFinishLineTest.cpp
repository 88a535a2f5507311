#include "game/modes/wr/WrFinishLine.h"

#include <gtest/gtest.h>

#include "tests/game/modes/wr/WrTestRig.h"

using namespace Engine;

namespace WrTests {
namespace {

class WrFinishLineTest : public WrWorldTest {};

// A finish line across the track at z 6 that counts its crossings through a Logger.
const char* kFinish = R"(
  {"id": "finish", "name": "Finish", "position": [0, 1, 6], "components": [
     {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 2, 0.4]}},
     {"type": "Logger"},
     {"type": "WrFinishLine", "fields": {"confettis": {"ref": "confetti"},
       "onTriggerEnter": [{"target": {"ref": "finish", "component": "Logger"}, "method": "Log", "arg": "crossed"}]}}]},
  {"id": "confetti", "name": "confetti", "active": false},
  {"id": "crate", "name": "crate", "position": [4, 1, 3], "components": [
     {"type": "RigidBody", "fields": {"isKinematic": true}}, {"type": "BoxCollider"}]})";

TEST_F(WrFinishLineTest, EveryCrossingByTheRunnerRunsTheCallbacksAndShowsTheConfetti) {
    Load({.extraObjects = kFinish});
    // Something else crossing is not the runner.
    Obj("crate")->transform().SetPosition({0, 1, 6});
    world.Step(3);
    EXPECT_EQ(world.CountLines("[log] crossed"), 0);
    EXPECT_FALSE(Obj("confetti")->activeSelf());

    player->OnInGameEnter();
    ASSERT_GE(StepUntil([&] { return world.CountLines("[log] crossed") == 1; }, 2.0), 0) << world.AllLines();
    EXPECT_TRUE(Obj("confetti")->activeSelf());
    // The runner stops past it, is put back, and crosses again.
    world.StepSeconds(1.0);
    player->splineFollower()->SetPosition(0);
    ASSERT_GE(StepUntil([&] { return world.CountLines("[log] crossed") == 2; }, 2.0), 0) << world.AllLines();
    world.StepSeconds(0.5);
    EXPECT_EQ(world.CountLines("[log] crossed"), 2) << "the whip's segments crossing count for nothing";
}

}  // namespace
}  // namespace WrTests
