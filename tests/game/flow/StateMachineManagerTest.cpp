/*
 * Checks how a scene component turns a state machine description into a running machine. The
 * manager does nothing until its first frame, when it builds a runner, whose construction enters
 * the starting state; only afterwards is the runner recorded in the description. From then on the
 * manager steps the runner, and requests made on the description go to the runner recorded last.
 * The tests watch this through named events in a shared provider, so they use asset names of their
 * own.
 */
#include "game/flow/StateMachineManager.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "game/flow/StateMachineRunner.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace TarvoGames::Internal::GameState {
namespace {

using namespace Testing;
using Strings = std::vector<std::string>;
using ManagerTest = FlowSceneTest;

// The description is set after the component is added, which is early enough because the manager
// reads it no sooner than the first world step. Null is a valid choice here.
StateMachineManager* AddManager(Engine::TestWorld& world, StateMachineDescription* d) {
    auto* m = world.Create("Machine")->AddComponent<StateMachineManager>();
    m->description = d;
    return m;
}

TEST_F(ManagerTest, WithoutADescriptionThereIsSilentlyNoRunner) {
    StateMachineManager* m = AddManager(world, nullptr);
    world.Step(3);
    EXPECT_EQ(m->Runner(), nullptr);
    EXPECT_TRUE(Lines("[error] ").empty());
}

TEST_F(ManagerTest, WithoutAStartingStateItSaysSoAndMakesNoRunner) {
    auto* d = MakeAsset<StateMachineDescription>("MgrNoStart");
    // A transition exists, so the missing starting state is the one thing that keeps the runner
    // from being made.
    AddTransition(*d, MakeState("MgrNoStartA"), MakeState("MgrNoStartB"), TransitionMode::Manual);
    StateMachineManager* m = AddManager(world, d);
    world.Step(3);
    EXPECT_EQ(Lines("[error] "), Strings{"[error] The State Machine \"MgrNoStart\" needs a starting state."});
    EXPECT_EQ(m->Runner(), nullptr);
    EXPECT_EQ(d->Runner(), nullptr);
    d->StartTransition(nullptr);  // ignored without a runner
}

TEST_F(ManagerTest, OnStartItEntersTheStartingStateThenStepsTheRunnerEveryFrameAndPhysicsStep) {
    auto* d = MakeAsset<StateMachineDescription>("MgrSteps");
    d->_startingState = MakeState("MgrStepsA");
    EventLog log;
    log.ListenState("MgrStepsA");
    StateMachineManager* m = AddManager(world, d);
    EXPECT_TRUE(log.events.empty()) << "nothing before Start";
    world.Step(1);
    ASSERT_NE(m->Runner(), nullptr);
    EXPECT_EQ(d->Runner(), m->Runner());
    // One step holds both the start and the first frame update, so the enter and update events
    // arrive together.
    EXPECT_EQ(log.events, (Strings{"OnMgrStepsAEnter", "OnMgrStepsAUpdate"}));
    log.events.clear();
    world.StepSeconds(0.1);  // 6 frames, 5 physics steps of 0.02 s
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "OnMgrStepsAUpdate"), 6);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "OnMgrStepsAFixedUpdate"), 5);
}

TEST_F(ManagerTest, TheStartingStateIsEnteredBeforeTheDescriptionKnowsItsRunner) {
    auto* d = MakeAsset<StateMachineDescription>("MgrEarly");
    State* a = MakeState("MgrEarlyA");
    State* b = MakeState("MgrEarlyB");
    AddTransition(*d, a, b, TransitionMode::Manual);
    d->_startingState = a;
    StateMachineRunner* recordedAtEnter = nullptr;
    int enters = 0;
    // Runs while a runner is still being constructed. For the first manager the description has no
    // runner yet and the request is dropped; for the second it still names the first runner, which
    // therefore moves from A to B.
    auto onEnter = [&] {
        ++enters;
        recordedAtEnter = d->Runner();
        d->StartTransition(b);  // reaches the runner recorded before, if any
    };
    EventProvider<>::RegisterEvent("OnMgrEarlyAEnter", EventProvider<>::Handler::Of(&onEnter));

    StateMachineManager* first = AddManager(world, d);
    world.Step(1);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(recordedAtEnter, nullptr);
    EXPECT_EQ(first->Runner()->CurrentState(), a) << "the request went nowhere";

    // A second manager of the same description: its enter handler's request reaches the first runner.
    StateMachineManager* second = AddManager(world, d);
    world.Step(1);
    // The handler wraps the address of a local lambda, so it has to be unregistered before this
    // test returns.
    EventProvider<>::UnregisterEvent("OnMgrEarlyAEnter", EventProvider<>::Handler::Of(&onEnter));
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(recordedAtEnter, first->Runner());
    EXPECT_EQ(first->Runner()->CurrentState(), b);
    EXPECT_EQ(second->Runner()->CurrentState(), a);
    EXPECT_EQ(d->Runner(), second->Runner());
}

TEST_F(ManagerTest, ADescriptionLoadedFromDataIsRunAndASceneCallAsksItForATransition) {
    std::string menu = AddState("MgrDataMenu");
    std::string play = AddState("MgrDataPlay");
    world.AddFile("data/MgrData.asset.json", R"({"type": "StateMachineDescription", "fields": {
        "_startingState": )" + AssetRef(menu) + R"(,
        "_stateTransitions": [{"startState": )" + AssetRef(menu) + R"(, "endState": )" + AssetRef(play) + R"(,
                               "transitionMode": "Manual"}]}})");
    EventLog log;
    log.ListenState("MgrDataMenu");
    log.ListenState("MgrDataPlay");
    log.ListenTransitions("MgrData");
    LoadOrFail(R"({"objects": [
      {"id": "m", "name": "Machine", "components": [
         {"type": "StateMachineManager", "fields": {"description": {"asset": "data/MgrData.asset.json"}}},
         {"type": "Timer", "fields": {"delay": 0.05, "onElapsed": [
            {"target": {"asset": "data/MgrData.asset.json"}, "method": "StartTransition", "arg": )" + AssetRef(play) + R"(}]}}]}
    ]})");
    // The timer fires at 0.05 s, after the manager has started, so its call on the description
    // asset finds a recorded runner.
    world.StepSeconds(0.1);
    auto* d = Engine::AssetDatabase::Load<StateMachineDescription>("data/MgrData.asset.json");
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->Runner(), nullptr);
    EXPECT_EQ(d->Runner()->CurrentState(), Engine::AssetDatabase::Load<State>(play));
    Strings once;
    // The substring also matches FixedUpdate, so what remains is the events raised once per
    // transition, exit or entry.
    for (auto& e : log.events)
        if (e.find("Update") == std::string::npos) once.push_back(e);
    EXPECT_EQ(once, (Strings{"OnMgrDataMenuEnter", "OnMgrDataTransition MgrDataMenu>MgrDataPlay", "OnMgrDataMenuExit",
                             "OnMgrDataPlayEnter"}));
}

}  // namespace
}  // namespace TarvoGames::Internal::GameState
