/*
 * Checks that a puppet manager added to a ready-made humanoid finds its parts and can turn it into
 * a ragdoll. The fixture builds the character first and adds the manager second, so that the
 * puppet is there to be found; the tests then look at the joints and at the pinning behaviour's
 * state and get-up flag.
 */
#include "game/whip/PuppetManager.h"

#include <gtest/gtest.h>

#include "engine/physics/ConfigurableJoint.h"
#include "tests/support/Humanoid.h"
#include "tests/game/whip/WhipTestSupport.h"

namespace WhipTests {
namespace {

class PuppetManagerTest : public WhipWorldTest {
protected:
    void SetUp() override {
        character = Engine::Humanoid::Build();
        manager = character->AddComponent<PuppetManager>();
    }
    Engine::SceneObject* character = nullptr;
    PuppetManager* manager = nullptr;
};

TEST_F(PuppetManagerTest, FindsThePuppetAndItsBehavioursAndProjectsEveryJointOnTheFirstFrame) {
    ASSERT_NE(manager->Puppet(), nullptr);
    ASSERT_NE(manager->puppetBehaviour(), nullptr);
    EXPECT_NE(manager->fallBehaviour(), nullptr);
    ASSERT_EQ(manager->ragdollRbs.size(), Engine::Humanoid::kLimbs.size());
    auto* joint = manager->ragdollRbs[1]->GetComponent<Engine::ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    // Read before the first step, to show that projection is switched on by the first frame and
    // not when the manager is added.
    EXPECT_EQ(joint->projectionMode, Engine::JointProjectionMode::None);
    world.Step();
    for (const auto& body : manager->ragdollRbs) {
        auto* j = body->GetComponent<Engine::ConfigurableJoint>();
        ASSERT_NE(j, nullptr) << body->sceneObject().name;
        EXPECT_EQ(j->projectionMode, Engine::JointProjectionMode::PositionAndRotation) << body->sceneObject().name;
    }
    for (const std::string& e : Errors()) ADD_FAILURE() << e;
}

TEST_F(PuppetManagerTest, RagdollizeUnpinsAndSetsTheGetUpFlag) {
    struct Case {
        const char* what;
        int calls;  // 0: Ragdollize(), 1: Ragdollize(false), 2: Ragdollize(true)
        bool canGetUp;
    };
    for (const Case& c : {Case{"Ragdollize()", 0, true}, Case{"Ragdollize(false)", 1, false},
                          Case{"Ragdollize(true)", 2, true}}) {
        Engine::PinningBehaviour* pinning = manager->puppetBehaviour();
        // The previous case left the puppet unpinned, so it is pinned again and the flag is set to
        // the opposite of the expected value. Otherwise a call that did nothing could pass.
        pinning->SetState(Engine::PuppetState::Pinned);
        pinning->canGetUp = !c.canGetUp;
        // The call without an argument must behave like the one with true.
        if (c.calls == 0) manager->Ragdollize();
        else manager->Ragdollize(c.calls == 2);
        EXPECT_EQ(pinning->state(), Engine::PuppetState::Unpinned) << c.what;
        EXPECT_EQ(pinning->canGetUp, c.canGetUp) << c.what;
    }
    manager->SetCanGetUp(true);
    EXPECT_TRUE(manager->puppetBehaviour()->canGetUp);
    // Allowing the puppet to get up changes the flag but does not pin it again by itself.
    EXPECT_EQ(manager->puppetBehaviour()->state(), Engine::PuppetState::Unpinned);
}

}  // namespace
}  // namespace WhipTests
