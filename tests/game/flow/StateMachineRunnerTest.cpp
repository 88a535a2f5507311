/*
 * Checks the rules by which a runner moves through the transitions of a description, driven
 * directly without a scene. Constructing the runner enters the starting state. After that Update
 * runs the current state's hooks and takes at most one automatic transition whose condition holds,
 * StartTransition takes a manual one at once, and FixedUpdate runs hooks only. Events are looked
 * up by asset name in a shared provider, so each test picks its own names.
 */
#include "game/flow/StateMachineRunner.h"

#include <gtest/gtest.h>

#include "game/data/ScriptableEvent.h"
#include "game/flow/EventStateBehaviour.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace TarvoGames::Internal::GameState {
namespace {

using namespace Testing;
using Strings = std::vector<std::string>;

TEST(StateMachineRunner, TheConstructorInitializesEveryTransitionThenEntersTheStartingState) {
    State* a = MakeState("RunCtorA");
    State* b = MakeState("RunCtorB");
    auto* d = MakeAsset<StateMachineDescription>("RunCtor");
    // The second condition sits on a transition that leaves B, so the checks below show that
    // initialization covers the whole list and not just the way out of the starting state.
    FixedCondition* c1 = AddCondition(AddTransition(*d, a, b), false);
    FixedCondition* c2 = AddCondition(AddTransition(*d, b, a), false);
    d->_startingState = a;
    EventLog log;
    // Listening has to begin before the runner exists, because its constructor raises the enter
    // event.
    log.ListenState("RunCtorA");

    StateMachineRunner runner(*d);
    EXPECT_EQ(c1->initialized, 1);
    EXPECT_EQ(c2->initialized, 1);
    EXPECT_EQ(runner.CurrentState(), a);
    EXPECT_EQ(log.events, Strings{"OnRunCtorAEnter"});
}

TEST(StateMachineRunner, AtMostOneAutomaticTransitionPerFrameAndTheEarlierInTheListWins) {
    State* a = MakeState("RunTwoA");
    State* b = MakeState("RunTwoB");
    State* c = MakeState("RunTwoC");
    auto* d = MakeAsset<StateMachineDescription>("RunTwo");
    AddCondition(AddTransition(*d, a, b), true);
    // Both ways out of A have a true condition, so list order decides. The tested counter shows
    // that this one is not even evaluated.
    FixedCondition* aToC = AddCondition(AddTransition(*d, a, c), true);
    AddCondition(AddTransition(*d, b, c), true);
    d->_startingState = a;
    EventLog log;
    log.ListenTransitions("RunTwo");
    log.Listen("OnRunTwoBUpdate");

    StateMachineRunner runner(*d);
    runner.Update();
    EXPECT_EQ(runner.CurrentState(), b);
    EXPECT_EQ(aToC->tested, 0) << "the walk stops at the first transition taken";
    // B's first per-frame hook runs in the next frame, before B's own transition is taken.
    runner.Update();
    EXPECT_EQ(runner.CurrentState(), c);
    EXPECT_EQ(aToC->tested, 0) << "A to C does not leave B";
    // The first Update yields just the A to B event. The second runs B's hook and then takes B to
    // C, so B gets its per-frame hook although its way out was open from the start.
    EXPECT_EQ(log.events, (Strings{"OnRunTwoTransition RunTwoA>RunTwoB", "OnRunTwoBUpdate",
                                   "OnRunTwoTransition RunTwoB>RunTwoC"}));
}

TEST(StateMachineRunner, ATransitionWithoutConditionsNeverFiresByItselfButCanBeRequested) {
    State* a = MakeState("RunEmptyA");
    State* b = MakeState("RunEmptyB");
    auto* d = MakeAsset<StateMachineDescription>("RunEmpty");
    // This mode permits both ways, so the empty condition list alone keeps Update from taking the
    // transition: no condition means none that holds.
    AddTransition(*d, a, b, TransitionMode::AutomaticAndManual);
    d->_startingState = a;
    StateMachineRunner runner(*d);
    for (int i = 0; i < 5; ++i) runner.Update();
    EXPECT_EQ(runner.CurrentState(), a);
    runner.StartTransition(b);
    EXPECT_EQ(runner.CurrentState(), b);
}

TEST(StateMachineRunner, TheConditionsAreOredInOrderSoTheThirdOfThreeFires) {
    State* a = MakeState("RunOrA");
    State* b = MakeState("RunOrB");
    auto* d = MakeAsset<StateMachineDescription>("RunOr");
    StateTransition& t = AddTransition(*d, a, b);
    FixedCondition* first = AddCondition(t, false);
    FixedCondition* second = AddCondition(t, false);
    FixedCondition* third = AddCondition(t, true);
    FixedCondition* fourth = AddCondition(t, true);
    d->_startingState = a;
    StateMachineRunner runner(*d);
    runner.Update();
    EXPECT_EQ(runner.CurrentState(), b);
    // One Update tests false, false, true and stops, which gives three tests in total and leaves
    // the fourth condition untouched.
    EXPECT_EQ(first->tested + second->tested + third->tested, 3);
    EXPECT_EQ(fourth->tested, 0);
}

TEST(StateMachineRunner, EachModeFiresOnlyTheWaysItAllows) {
    struct Case {
        TransitionMode mode;
        bool byCondition;  // else by request, its condition false
        bool taken;
    };
    const Case cases[] = {
        {TransitionMode::Automatic, true, true},           {TransitionMode::Automatic, false, false},
        {TransitionMode::Manual, true, false},             {TransitionMode::Manual, false, true},
        {TransitionMode::AutomaticAndManual, true, true},  {TransitionMode::AutomaticAndManual, false, true},
    };
    int n = 0;
    for (const Case& k : cases) {
        // Gives every case its own assets and event names, from RunMode0 to RunMode5.
        std::string name = "RunMode" + std::to_string(n++);
        State* a = MakeState(name + "A");
        State* b = MakeState(name + "B");
        auto* d = MakeAsset<StateMachineDescription>(name);
        // In a request case the condition is false, so a transition that is taken there shows that
        // requests do not depend on the conditions. In a condition case it is true, so Manual
        // staying in A is due to the mode.
        AddCondition(AddTransition(*d, a, b, k.mode), k.byCondition);
        d->_startingState = a;
        StateMachineRunner runner(*d);
        if (k.byCondition) runner.Update();
        else runner.StartTransition(b);
        EXPECT_EQ(runner.CurrentState() == b, k.taken)
            << "mode " << static_cast<int>(k.mode) << (k.byCondition ? " by condition" : " by request");
    }
}

TEST(StateMachineRunner, ARequestTakesTheFirstManualTransitionToThatStateAndIgnoresOthers) {
    State* a = MakeState("RunReqA");
    State* b = MakeState("RunReqB");
    State* c = MakeState("RunReqC");
    auto* d = MakeAsset<StateMachineDescription>("RunReq");
    AddTransition(*d, b, c, TransitionMode::Manual);  // does not leave A
    AddTransition(*d, a, c, TransitionMode::Manual);
    AddTransition(*d, a, c, TransitionMode::Manual);
    d->_startingState = a;
    EventLog log;
    log.ListenTransitions("RunReq");
    StateMachineRunner runner(*d);
    runner.StartTransition(b);  // no transition leads there
    EXPECT_EQ(runner.CurrentState(), a);
    runner.StartTransition(c);
    EXPECT_EQ(runner.CurrentState(), c);
    // Exactly one event: the request for B raised none, and of the two equal transitions to C only
    // one was taken.
    ASSERT_EQ(log.events.size(), 1u);
}

TEST(StateMachineRunner, TheTransitionEventCarriesTheTransitionTakenItself) {
    State* a = MakeState("RunIdA");
    State* b = MakeState("RunIdB");
    auto* d = MakeAsset<StateMachineDescription>("RunId");
    AddTransition(*d, a, b, TransitionMode::Manual);
    // The two transitions have equal contents, so only the address can tell which one was taken.
    // Comparing it also requires that the event passes the list element by reference and not a
    // copy.
    AddTransition(*d, a, b, TransitionMode::Manual);
    d->_startingState = a;
    const StateTransition* heard = nullptr;
    auto hear = [&](const StateTransition& t) { heard = &t; };
    using P = EventProvider<StateTransition>;
    P::RegisterEvent("OnRunIdTransition", P::Handler::Of(&hear));
    StateMachineRunner runner(*d);
    runner.StartTransition(b);
    P::UnregisterEvent("OnRunIdTransition", P::Handler::Of(&hear));
    EXPECT_EQ(heard, &d->_stateTransitions[0]);
}

TEST(StateMachineRunner, ASelfTransitionRaisesTheTransitionThenExitsAndEntersAgain) {
    State* a = MakeState("RunSelfA");
    auto* d = MakeAsset<StateMachineDescription>("RunSelf");
    AddTransition(*d, a, a, TransitionMode::Manual);
    d->_startingState = a;
    StateMachineRunner runner(*d);
    // Created after the runner, so the enter event of the starting state is not in the log.
    EventLog log;
    log.ListenTransitions("RunSelf");
    log.ListenState("RunSelfA");
    runner.StartTransition(a);
    EXPECT_EQ(log.events, (Strings{"OnRunSelfTransition RunSelfA>RunSelfA", "OnRunSelfAExit", "OnRunSelfAEnter"}));
    EXPECT_EQ(runner.CurrentState(), a);
}

TEST(StateMachineRunner, ATransitionRaisesItsEventThenExitsThenEntersInListOrderThenMakesTheStateCurrent) {
    auto* exitEvent = MakeAsset<DataBank::ScriptableEvent<>>("RunOrderOldExitAsset");
    auto* enterEvent = MakeAsset<DataBank::ScriptableEvent<>>("RunOrderNewEnterAsset");
    State* a = MakeState("RunOrderOld");
    // The state's list takes ownership in emplace_back; the raw pointer serves just to set the
    // event first.
    auto* e1 = new StateBehaviours::EventStateBehaviour();
    e1->onExit = exitEvent;
    a->stateBehaviours.emplace_back(e1);  // after the basic behaviour
    // Made without MakeState, which would already have put a basic behaviour at the front of the
    // list; here the event behaviour must come first.
    State* b = MakeAsset<State>("RunOrderNew");
    auto* e2 = new StateBehaviours::EventStateBehaviour();
    e2->onEnter = enterEvent;
    b->stateBehaviours.emplace_back(e2);  // before the basic behaviour
    b->stateBehaviours.push_back(std::make_unique<StateBehaviours::BasicStateBehaviour>());
    auto* d = MakeAsset<StateMachineDescription>("RunOrder");
    AddCondition(AddTransition(*d, a, b), true);
    d->_startingState = a;
    StateMachineRunner runner(*d);

    EventLog log;
    log.ListenTransitions("RunOrder");
    log.ListenState("RunOrderOld");
    log.Listen("RunOrderOldExitAsset");
    log.Listen("RunOrderNewEnterAsset");
    IStateBehaviour* currentAtEnter = nullptr;
    auto atEnter = [&] {
        // Read during the enter hook, since after Update the order of entering and switching can
        // no longer be seen.
        currentAtEnter = runner.CurrentState();
        log.Add("OnRunOrderNewEnter");
    };
    EventProvider<>::RegisterEvent("OnRunOrderNewEnter", EventProvider<>::Handler::Of(&atEnter));
    runner.Update();
    EventProvider<>::UnregisterEvent("OnRunOrderNewEnter", EventProvider<>::Handler::Of(&atEnter));

    EXPECT_EQ(log.events, (Strings{"OnRunOrderOldUpdate", "OnRunOrderTransition RunOrderOld>RunOrderNew",
                                   "OnRunOrderOldExit", "RunOrderOldExitAsset", "RunOrderNewEnterAsset",
                                   "OnRunOrderNewEnter"}));
    EXPECT_EQ(currentAtEnter, a) << "the new state becomes current after its enter hooks";
    EXPECT_EQ(runner.CurrentState(), b);
}

TEST(StateMachineRunner, ThePhysicsStepRunsTheStateHooksButTakesNoTransition) {
    State* a = MakeState("RunFixedA");
    State* b = MakeState("RunFixedB");
    auto* d = MakeAsset<StateMachineDescription>("RunFixed");
    FixedCondition* c = AddCondition(AddTransition(*d, a, b), true);
    d->_startingState = a;
    StateMachineRunner runner(*d);
    EventLog log;
    log.ListenState("RunFixedA");
    runner.FixedUpdate();
    EXPECT_EQ(log.events, Strings{"OnRunFixedAFixedUpdate"});
    // The condition is true, so a zero count means that the physics step does not evaluate the
    // transition at all.
    EXPECT_EQ(c->tested, 0);
    EXPECT_EQ(runner.CurrentState(), a);
}

TEST(StateMachineRunner, TheAvailableTransitionsFollowTheCurrentStateAndMode) {
    State* a = MakeState("RunViewA");
    State* b = MakeState("RunViewB");
    auto* d = MakeAsset<StateMachineDescription>("RunView");
    AddTransition(*d, a, b, TransitionMode::Automatic);
    AddTransition(*d, b, a, TransitionMode::Manual);
    AddTransition(*d, a, a, TransitionMode::AutomaticAndManual);
    AddTransition(*d, a, b, TransitionMode::Manual);
    d->_startingState = a;
    StateMachineRunner runner(*d);
    // Turns each transition in a view into its index by pointer subtraction, which is valid only
    // because the view yields references into the description's own contiguous list.
    auto indices = [&](const TransitionView& v) {
        std::vector<size_t> out;
        for (const StateTransition& t : v) out.push_back(static_cast<size_t>(&t - d->_stateTransitions.data()));
        return out;
    };
    using Idx = std::vector<size_t>;
    // From A the list holds index 0 automatic, 2 both ways and 3 manual; index 1 leaves B and is
    // skipped. Index 2 therefore shows up in both filtered views.
    EXPECT_EQ(indices(runner.GetAvailableTransitions()), (Idx{0, 2, 3}));
    EXPECT_EQ(indices(runner.GetAvailableAutomaticTransitions()), (Idx{0, 2}));
    EXPECT_EQ(indices(runner.GetAvailableManualTransitions()), (Idx{2, 3}));
    // Takes index 3, as index 0 to the same state is automatic only. In B just index 1 remains,
    // and it is manual.
    runner.StartTransition(b);
    EXPECT_EQ(indices(runner.GetAvailableManualTransitions()), (Idx{1}));
    EXPECT_TRUE(runner.GetAvailableAutomaticTransitions().empty());
}

}  // namespace
}  // namespace TarvoGames::Internal::GameState
