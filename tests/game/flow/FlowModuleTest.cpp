/*
 * These tests check that flow assets written as JSON become the right objects, or are refused with
 * useful errors. The fixture registers the flow types before each test, so the loader can turn
 * each "type" string into an object. Valid data is followed from the description through its
 * transition to the condition, while faulty data is judged by the error list that the loader
 * fills. Asset names differ from test to test because assets and keyed registries outlive a single
 * test.
 */
#include "game/flow/FlowModule.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataLoader.h"
#include "game/data/IntScriptableData.h"
#include "game/flow/IntConditionData.h"
#include "game/flow/StateMachineManager.h"
#include "game/flow/StateMachineRunner.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace TarvoGames::Internal::GameState {
namespace {

using namespace Testing;
using FlowModuleTest = FlowSceneTest;

TEST_F(FlowModuleTest, EveryTypeTheFlowNamesIsRegistered) {
    // Comparing with an empty list, rather than testing a flag, makes a failure print the strings
    // that CheckComplete returned.
    EXPECT_EQ(Engine::TypeRegistry::Instance().CheckComplete(), std::vector<std::string>{});
    for (const char* name : {"State", "StateMachineDescription", "StateMachineManager", "StateEventListener",
                             "StateTransitionListener", "LevelManager", "BasicStateBehaviour",
                             "EventStateBehaviour", "NestedState", "BoolConditionData", "IntConditionData",
                             "FloatConditionData", "StringConditionData"})
        EXPECT_NE(Engine::TypeRegistry::Instance().FindByName(name), nullptr) << name;
}

TEST_F(FlowModuleTest, ConditionsAndBehavioursAreEntriesOfTheirOwnTypeInData) {
    std::string a = AddState("ModDataA");
    // Two behaviour types share one list here, so the loader has to pick the class for each entry
    // from its own "type" and keep the order in which they are written.
    world.AddFile("data/ModDataB.asset.json", R"({"type": "State", "fields": {"stateBehaviours": [
        {"type": "NestedState", "fields": {"state": {"asset": "data/ModDataA.asset.json"}}},
        {"type": "BasicStateBehaviour"}]}})");
    world.AddFile("data/ModDataScore.asset.json", R"({"type": "IntScriptableData", "fields": {"m_editorValue": 0}})");
    world.AddFile("data/ModData.asset.json", R"({"type": "StateMachineDescription", "fields": {
        "_startingState": {"asset": "data/ModDataA.asset.json"},
        "_stateTransitions": [{"startState": {"asset": "data/ModDataA.asset.json"},
                               "endState": {"asset": "data/ModDataB.asset.json"},
                               "transitionConditions": [{"type": "IntConditionData", "fields": {
                                  "m_Data": {"asset": "data/ModDataScore.asset.json"}, "m_compareLocal": true,
                                  "m_ComparedLocal": 10, "m_comparison": "NotEqual"}}]}]}})");
    std::vector<Engine::LoadError> errors;
    auto* d = dynamic_cast<StateMachineDescription*>(Engine::DataLoader::LoadAsset("data/ModData.asset.json", &errors));
    ASSERT_NE(d, nullptr) << Engine::JoinErrors(errors);
    ASSERT_EQ(d->_stateTransitions.size(), 1u);
    const StateTransition& t = d->_stateTransitions[0];
    // The JSON leaves transitionMode out, so this pins the default a transition gets when its data
    // does not name one.
    EXPECT_EQ(t.transitionMode, TransitionMode::Automatic);
    ASSERT_EQ(t.transitionConditions.size(), 1u);
    auto* c = dynamic_cast<Conditions::IntConditionData*>(t.transitionConditions[0].get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_comparison, Comparison::NotEqual);
    EXPECT_EQ(c->m_ComparedLocal, 10);
    // The score asset holds 0 and the local operand is 10, so NotEqual is true and the
    // transition's one condition lets it through.
    EXPECT_TRUE(t.ShouldTransition());
    auto* b = Engine::AssetDatabase::Load<State>("data/ModDataB.asset.json");
    ASSERT_EQ(b->stateBehaviours.size(), 2u);
    EXPECT_EQ(b->stateBehaviours[0]->Name(), "NestedModDataA");
    // The comparison is by pointer, so AssetDatabase must return the very State objects that the
    // description refers to. ModDataA is both the starting state and the start of the transition,
    // yet it is listed once, ahead of ModDataB.
    EXPECT_EQ(d->States(), (std::vector<IStateBehaviour*>{Engine::AssetDatabase::Load<State>(a), b}));
}

TEST_F(FlowModuleTest, BadFlowDataIsRejectedWithItsPlace) {
    std::string a = AddState("ModBadA");
    // Entry 0 carries two faults, a missing endState and an unknown mode name, and entry 1 puts a
    // behaviour where a condition belongs. Finding all three in one load needs a loader that keeps
    // going after its first error.
    world.AddFile("data/ModBad.asset.json", R"({"type": "StateMachineDescription", "fields": {
        "_startingState": {"asset": "data/ModBadA.asset.json"},
        "_stateTransitions": [
          {"startState": {"asset": "data/ModBadA.asset.json"}, "transitionMode": "Sometimes"},
          {"startState": {"asset": "data/ModBadA.asset.json"}, "endState": {"asset": "data/ModBadA.asset.json"},
           "transitionConditions": [{"type": "BasicStateBehaviour"}]}]}})");
    std::vector<Engine::LoadError> errors;
    EXPECT_EQ(Engine::DataLoader::LoadAsset("data/ModBad.asset.json", &errors), nullptr);
    std::string all = Engine::JoinErrors(errors);
    // Each fault is searched for as a substring, so the order of the errors and any text around
    // them are free to change, but the field path with its list index is fixed.
    for (const char* fault : {"_stateTransitions[0].endState: required reference 'endState' is not set",
                              "_stateTransitions[0].transitionMode: expected a name of TransitionMode",
                              "_stateTransitions[1].transitionConditions[0]: BasicStateBehaviour is not a "
                              "IStateMachineTransitionCompare"})
        EXPECT_NE(all.find(fault), std::string::npos) << "missing: " << fault << "\nin:\n" << all;
}

}  // namespace
}  // namespace TarvoGames::Internal::GameState
