#include "game/flow/NestedState.h"

#include <gtest/gtest.h>

#include "game/flow/StateMachineRunner.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace TarvoGames::Internal::GameState {
namespace {

using namespace Testing;
using Strings = std::vector<std::string>;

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
    EventLog log;
    log.ListenState("NestShared");
    log.ListenState("NestOuter");
    StateMachineRunner runner(*d);
    runner.Update();
    runner.FixedUpdate();
    EXPECT_EQ(log.events, (Strings{"OnNestSharedEnter", "OnNestSharedUpdate", "OnNestSharedFixedUpdate"}));
}

TEST(NestedState, AStateWithoutABasicBehaviourRaisesNoKeyedEvents) {
    State* quiet = MakeAsset<State>("NestQuiet");
    State* other = MakeState("NestQuietOther");
    auto* d = MakeAsset<StateMachineDescription>("NestQuietFlow");
    AddTransition(*d, quiet, other, TransitionMode::Manual);
    d->_startingState = quiet;
    EventLog log;
    log.ListenState("NestQuiet");
    StateMachineRunner runner(*d);
    runner.Update();
    runner.StartTransition(other);
    EXPECT_TRUE(log.events.empty());
}

}  // namespace
}  // namespace TarvoGames::Internal::GameState
