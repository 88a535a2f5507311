/*
 * Checks a scene component that listens for one transition of a state machine and runs the calls
 * configured on it. It subscribes when it is enabled, and only if the description has a runner
 * recorded at that moment, so the order of enabling and manager start decides whether it hears
 * anything. The subscription goes by the description's name, not by runner, and so outlives a
 * change of runner. The fixture serves the assets, loads a scene and drives the machine through
 * requests on the shared description.
 */
#include "game/flow/StateTransitionListener.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "game/flow/StateMachineManager.h"
#include "game/flow/StateMachineRunner.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace TarvoGames::Internal::GameState {
namespace {

using namespace Testing;
using Strings = std::vector<std::string>;

struct StateTransitionListenerTest : FlowSceneTest {
    // Menu to Play and Play to Menu, both manual; a listener for Menu to Play that logs, and a machine.
    void LoadFlow(const std::string& prefix) {
        menu = AddState(prefix + "Menu");
        play = AddState(prefix + "Play");
        description = "data/" + prefix + ".asset.json";
        world.AddFile(description, R"({"type": "StateMachineDescription", "fields": {
            "_startingState": )" + AssetRef(menu) + R"(,
            "_stateTransitions": [
              {"startState": )" + AssetRef(menu) + R"(, "endState": )" + AssetRef(play) + R"(, "transitionMode": "Manual"},
              {"startState": )" + AssetRef(play) + R"(, "endState": )" + AssetRef(menu) + R"(, "transitionMode": "Manual"}]}})");
        LoadFlowScene();
    }
    // The scene alone, naming the assets already served.
    void LoadFlowScene() {
        // The listener is enabled while the scene loads, whereas the manager makes its runner in
        // the first step. The Logger call leaves a line whenever the listener fires.
        LoadOrFail(R"({"objects": [
          {"id": "log", "name": "Log", "components": [{"type": "Logger"}]},
          {"id": "l", "name": "Listener", "components": [{"type": "StateTransitionListener", "fields": {
             "stateMachine": )" + AssetRef(description) + R"(, "startState": )" + AssetRef(menu) + R"(,
             "endState": )" + AssetRef(play) + R"(,
             "onTransition": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "menu to play"}]}}]},
          {"id": "m", "name": "Machine", "components": [
             {"type": "StateMachineManager", "fields": {"description": )" + AssetRef(description) + R"(}}]}
        ]})");
    }
    // Loads by path on each call and relies on getting the same instance the scene uses, since
    // that is where the manager records its runner.
    StateMachineDescription* Description() const {
        return Engine::AssetDatabase::Load<StateMachineDescription>(description);
    }
    void Request(const std::string& state) { Description()->StartTransition(Engine::AssetDatabase::Load<State>(state)); }
    StateTransitionListener* Listener() const { return world.Find("Listener")->GetComponent<StateTransitionListener>(); }

    std::string menu, play, description;
};

TEST_F(StateTransitionListenerTest, EnabledBeforeAnyRunnerItHearsNothingUntilEnabledAgain) {
    LoadFlow("TlEarly");
    world.Step(1);
    ASSERT_NE(Description()->Runner(), nullptr);
    Request(play);
    EXPECT_TRUE(Lines().empty()) << "the listener was enabled before the manager started";
    // Goes back to Menu, because the next request for Play needs a transition leaving the current
    // state.
    Request(menu);

    Listener()->SetEnabled(false);
    Listener()->SetEnabled(true);
    Request(play);
    EXPECT_EQ(Lines(), Strings{"[log] menu to play"});
    Request(menu);  // another pair of states: not heard
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(StateTransitionListenerTest, EnabledWhileAnEarlierRunnerIsRecordedItHearsTheNextRunnerToo) {
    LoadFlow("TlLater");
    world.Step(1);
    StateMachineRunner* first = Description()->Runner();
    // The same scene again: its listener is enabled while the first scene's runner is still recorded.
    LoadFlowScene();
    // The new manager has not started yet, so this one subscription was made on the strength of
    // the first scene's runner.
    EXPECT_EQ(EventProvider<StateTransition>::HandlerCount("OnTlLaterTransition"), 1);
    world.Step(1);
    ASSERT_NE(Description()->Runner(), first);
    Request(play);
    EXPECT_EQ(Lines(), Strings{"[log] menu to play"});

    Listener()->SetEnabled(false);
    EXPECT_EQ(EventProvider<StateTransition>::HandlerCount("OnTlLaterTransition"), 0);
}

TEST_F(StateTransitionListenerTest, ItPassesTheTransitionTakenToItsCalls) {
    LoadFlow("TlArg");
    world.Step(1);
    Listener()->SetEnabled(false);
    Listener()->SetEnabled(true);
    const StateTransition* heard = nullptr;
    Listener()->onTransition.AddListener([&](const StateTransition& t) { heard = &t; });
    Request(play);
    // Index 0 is the Menu to Play entry; equal addresses mean the listener passes on the very
    // element from the list.
    EXPECT_EQ(heard, &Description()->_stateTransitions[0]);
}

}  // namespace
}  // namespace TarvoGames::Internal::GameState
