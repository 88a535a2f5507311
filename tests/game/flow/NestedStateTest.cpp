/*
 * These tests check that a state nested in another runs its own behaviours under its own name, and
 * that nesting in a circle is refused at load time. The first tests build states in memory and
 * drive a StateMachineRunner by hand, while the cycle test writes JSON files and loads a scene,
 * because the refusal happens during loading. An EventLog subscribed to the keyed events shows
 * which states were entered, updated or left.
 */
#include "game/flow/NestedState.h"

#include <gtest/gtest.h>

#include "game/flow/StateMachineRunner.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace TarvoGames::Internal::GameState {
namespace {

using namespace Testing;
using Strings = std::vector<std::string>;
using NestedStateLoad = FlowSceneTest;

TEST(NestedState, ItIsNamedAfterTheNestedState) {
    StateBehaviours::NestedState n;
    n.state = MakeAsset<State>("Play");
    EXPECT_EQ(n.Name(), "NestedPlay");
    EXPECT_EQ(StateBehaviours::BasicStateBehaviour().Name(), "BasicStateBehaviour");
}

TEST(NestedState, ItsBehavioursRaiseEventsKeyedByTheNestedStatesName) {
    State* shared = MakeState("NestShared");
    State* outer = MakeAsset<State>("NestOuter");  // no BasicStateBehaviour of its own
    auto n = std::make_unique<StateBehaviours::NestedState>();
    n->state = shared;
    outer->stateBehaviours.push_back(std::move(n));
    auto* d = MakeAsset<StateMachineDescription>("Nest");
    d->_startingState = outer;
    // The log subscribes before the runner exists, so the enter event cannot be missed.
    EventLog log;
    log.ListenState("NestShared");
    log.ListenState("NestOuter");
    StateMachineRunner runner(*d);
    // By the end of the first Update the starting state has been both entered and updated, which
    // gives the first two entries of the expected list.
    runner.Update();
    runner.FixedUpdate();
    // NestOuter has the nested entry as its sole behaviour, and that entry passes each call on to
    // NestShared, whose BasicStateBehaviour builds its keys from NestShared's name.
    EXPECT_EQ(log.events, (Strings{"OnNestSharedEnter", "OnNestSharedUpdate", "OnNestSharedFixedUpdate"}));
}

TEST(NestedState, AStateWithoutABasicBehaviourRaisesNoKeyedEvents) {
    State* quiet = MakeAsset<State>("NestQuiet");
    State* other = MakeState("NestQuietOther");
    auto* d = MakeAsset<StateMachineDescription>("NestQuietFlow");
    // A manual transition waits for StartTransition, so the quiet state is entered, updated and
    // left at moments the test chooses.
    AddTransition(*d, quiet, other, TransitionMode::Manual);
    d->_startingState = quiet;
    EventLog log;
    // NestQuietOther does raise events when it is entered, but under keys made from its own full
    // name, which this log does not hear.
    log.ListenState("NestQuiet");
    StateMachineRunner runner(*d);
    runner.Update();
    runner.StartTransition(other);
    EXPECT_TRUE(log.events.empty());
}

// A state that nests itself, directly or through another, would recurse without end when entered: the
// scene naming its machine is refused, saying which states close the cycle and in which file.
TEST_F(NestedStateLoad, ANestingCycleIsRefusedBeforeTheSceneRuns) {
    struct Case {
        const char* start;
        std::vector<std::pair<const char*, const char*>> nests;  // state -> the state it nests
        const char* says;
    };
    // In the last case the walk goes CycleLobby, CycleWin, CycleLose, CycleWin. The reported chain
    // begins at the first state that repeats, so it omits CycleLobby, while the file named is
    // still that of the starting state.
    const Case cases[] = {
        {"CycleSelf", {{"CycleSelf", "CycleSelf"}},
         "data/CycleSelf.asset.json: stateBehaviours: NestedState entries nest states in a cycle: CycleSelf -> CycleSelf"},
        {"CycleMenu", {{"CycleMenu", "CyclePlay"}, {"CyclePlay", "CycleMenu"}},
         "data/CycleMenu.asset.json: stateBehaviours: NestedState entries nest states in a cycle: CycleMenu -> CyclePlay -> "
         "CycleMenu"},
        // Not in the cycle itself, but entering it reaches one.
        {"CycleLobby", {{"CycleLobby", "CycleWin"}, {"CycleWin", "CycleLose"}, {"CycleLose", "CycleWin"}},
         "data/CycleLobby.asset.json: stateBehaviours: NestedState entries nest states in a cycle: CycleWin -> CycleLose -> "
         "CycleWin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // Each state also gets a BasicStateBehaviour, so it would raise events if it were entered;
        // without that the empty log below would prove nothing. The "./" references point to files
        // in the same data folder.
        for (auto& [state, nested] : c.nests)
            world.AddFile(std::string("data/") + state + ".asset.json",
                          std::string(R"({"type": "State", "fields": {"stateBehaviours": [{"type": "BasicStateBehaviour"},
                              {"type": "NestedState", "fields": {"state": {"asset": "./)") + nested + R"(.asset.json"}}}]}})");
        const std::string flow = std::string("data/") + c.start + "Flow.asset.json";
        world.AddFile(flow, std::string(R"({"type": "StateMachineDescription", "fields": {"_startingState": {"asset": "./)") +
                                c.start + R"(.asset.json"}}})");
        EventLog log;
        log.ListenState(c.start);
        // Lines from the previous case are dropped, so the error found below must come from this
        // load.
        world.ClearLines();
        EXPECT_FALSE(world.LoadScene(R"({"objects": [{"id": "m", "name": "Machine", "components": [
            {"type": "StateMachineManager", "fields": {"description": {"asset": ")" + flow + R"("}}}]}]})"));
        EXPECT_TRUE(world.HasLine(std::string("[error] ") + c.says)) << world.AllLines();
        // Two frames give a machine that had slipped through the time to enter its starting state.
        world.Step(2);
        EXPECT_TRUE(log.events.empty());
    }
}

}  // namespace
}  // namespace TarvoGames::Internal::GameState
