/*
 * These tests check how a listener component ties one state's keyed events to call lists. When
 * enabled, it subscribes a handler for each hook whose list has calls set in data, using keys such
 * as "OnLsMenuEnter" made from the state's name, and it unsubscribes when disabled or destroyed.
 * The effect is seen in two ways: HandlerCount shows what is subscribed, and a Logger component
 * turns each call into a line of text. Events are raised by hand in some tests and by a real state
 * machine in another.
 */
#include "game/flow/StateEventListener.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Logger.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace TarvoGames::Internal::GameState {
namespace {

using namespace Testing;
using Strings = std::vector<std::string>;
using StateEventListenerTest = FlowSceneTest;

TEST_F(StateEventListenerTest, ItSubscribesOnlyTheHooksWhoseListsHaveCallsSetInData) {
    std::string menu = AddState("LsMenu");
    // The listener gives calls for enter and exit and leaves out both update lists, so two of its
    // four hooks have something to run.
    LoadOrFail(R"({"objects": [
      {"id": "log", "name": "Log", "components": [{"type": "Logger"}]},
      {"id": "l", "name": "Listener", "components": [{"type": "StateEventListener", "fields": {
         "state": )" + AssetRef(menu) + R"(,
         "onEnterState": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "menu entered"}],
         "onExitState": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "menu left"}]}}]}
    ]})");
    // The counts are process-wide for each key, so an exact 1 relies on no other test using a
    // state named LsMenu.
    EXPECT_EQ(EventProvider<>::HandlerCount("OnLsMenuEnter"), 1);
    EXPECT_EQ(EventProvider<>::HandlerCount("OnLsMenuExit"), 1);
    EXPECT_EQ(EventProvider<>::HandlerCount("OnLsMenuUpdate"), 0);
    EXPECT_EQ(EventProvider<>::HandlerCount("OnLsMenuFixedUpdate"), 0);

    EventProvider<>::Invoke("OnLsMenuEnter");
    // No handler is subscribed to this key, so raising it between the other two adds no line to
    // the expected pair.
    EventProvider<>::Invoke("OnLsMenuUpdate");
    EventProvider<>::Invoke("OnLsMenuExit");
    EXPECT_EQ(Lines(), (Strings{"[log] menu entered", "[log] menu left"}));

    // Listeners added at run time do not count.
    auto* listener = world.Find("Listener")->GetComponent<StateEventListener>();
    int heard = 0;
    listener->onUpdateState.AddListener([&] { ++heard; });
    // Subscriptions are decided when the component is enabled, so it is switched off and on to
    // make it look at its lists again, now that onUpdateState has a run-time listener.
    listener->SetEnabled(false);
    EXPECT_EQ(EventProvider<>::HandlerCount("OnLsMenuEnter"), 0);
    EXPECT_EQ(EventProvider<>::HandlerCount("OnLsMenuExit"), 0);
    listener->SetEnabled(true);
    EXPECT_EQ(EventProvider<>::HandlerCount("OnLsMenuUpdate"), 0);
    EventProvider<>::Invoke("OnLsMenuUpdate");
    // Raising the event does not reach the run-time listener, because the hook was left
    // unsubscribed.
    EXPECT_EQ(heard, 0);
    // Its handler runs the list, run-time listeners included.
    listener->OnUpdateState();
    EXPECT_EQ(heard, 1);
}

TEST_F(StateEventListenerTest, ItHearsTheStateMachineAndGoesQuietWhenItsObjectGoes) {
    std::string menu = AddState("LsRunMenu");
    std::string play = AddState("LsRunPlay");
    // The transition is manual, so the machine rests in the menu state until the test asks for the
    // move.
    world.AddFile("data/LsRun.asset.json", R"({"type": "StateMachineDescription", "fields": {
        "_startingState": )" + AssetRef(menu) + R"(,
        "_stateTransitions": [{"startState": )" + AssetRef(menu) + R"(, "endState": )" + AssetRef(play) + R"(,
                               "transitionMode": "Manual"}]}})");
    const std::string log = R"({"ref": "log", "component": "Logger"})";
    LoadOrFail(R"({"objects": [
      {"id": "log", "name": "Log", "components": [{"type": "Logger"}]},
      {"id": "m", "name": "Machine", "components": [
         {"type": "StateMachineManager", "fields": {"description": {"asset": "data/LsRun.asset.json"}}}]},
      {"id": "menu", "name": "MenuListener", "components": [{"type": "StateEventListener", "fields": {
         "state": )" + AssetRef(menu) + R"(,
         "onEnterState": [{"target": )" + log + R"(, "method": "Log", "arg": "menu enter"}],
         "onExitState": [{"target": )" + log + R"(, "method": "Log", "arg": "menu exit"}]}}]},
      {"id": "play", "name": "PlayListener", "components": [{"type": "StateEventListener", "fields": {
         "state": )" + AssetRef(play) + R"(,
         "onEnterState": [{"target": )" + log + R"(, "method": "Log", "arg": "play enter"}],
         "onUpdateState": [{"target": )" + log + R"(, "method": "Log", "arg": "play update"}]}}]}
    ]})");
    // The machine runs for two frames but one line appears, since the menu listener has no calls
    // for its update hook.
    world.Step(2);
    EXPECT_EQ(Lines(), Strings{"[log] menu enter"});
    auto* d = Engine::AssetDatabase::Load<StateMachineDescription>("data/LsRun.asset.json");
    // The request goes to the description asset, not to the manager component, and still reaches
    // the running machine, because both use the same loaded object.
    d->StartTransition(Engine::AssetDatabase::Load<State>(play));
    world.Step(2);
    // The old state's exit comes before the new state's enter. Two frames produce two play
    // updates, so the frame that enters the state also updates it.
    EXPECT_EQ(Lines(), (Strings{"[log] menu enter", "[log] menu exit", "[log] play enter", "[log] play update",
                                "[log] play update"}));

    Engine::SceneObject::Destroy(world.Find("PlayListener"));
    world.Step(1);  // it goes at the end of this frame
    EXPECT_EQ(EventProvider<>::HandlerCount("OnLsRunPlayUpdate"), 0);
    // The machine is still in the play state and keeps raising its update event, so a steady line
    // count shows that the listener has gone, not that the events have stopped.
    const size_t before = Lines().size();
    world.Step(2);
    EXPECT_EQ(Lines().size(), before);
}

TEST_F(StateEventListenerTest, WithoutAStateItSubscribesNothing) {
    auto* l = world.Create("Listener")->AddComponent<StateEventListener>();
    // The listener is switched off while its list is filled, so that the call is already there
    // when enabling decides what to subscribe.
    l->SetEnabled(false);
    std::string error;
    auto* logger = world.Create("Log")->AddComponent<Engine::Logger>();
    // A persistent call counts as one set in data, unlike a run-time listener. The enter hook
    // therefore has something to run, and the absent state is the one reason left for not
    // subscribing.
    ASSERT_TRUE(l->onEnterState.AddPersistentCall(*logger, "Log", Engine::DataValue(std::string("x")), &error)) << error;
    l->SetEnabled(true);
    // "OnEnter" is the key that an empty state name would give, "On" + "" + "Enter", so this
    // catches a listener that subscribes without a state.
    EventProvider<>::Invoke("OnEnter");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(EventProvider<>::HandlerCount("OnEnter"), 0);
}

}  // namespace
}  // namespace TarvoGames::Internal::GameState
