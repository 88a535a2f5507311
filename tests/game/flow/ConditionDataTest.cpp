/*
 * Tests conditions that compare a data asset's live value with a constant or with a second asset,
 * up to a state machine transition guarded by one. A condition reads its operands when Value is
 * called, reduces them to a negative, zero or positive order, and matches that against the chosen
 * Comparison. Tests therefore change the asset and ask the same condition again.
 */
#include "game/flow/ConditionData.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/flow/BoolConditionData.h"
#include "game/flow/FloatConditionData.h"
#include "game/flow/IntConditionData.h"
#include "game/flow/StateMachineRunner.h"
#include "game/flow/StringConditionData.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/support/KeptAssets.h"

namespace TarvoGames::Internal::GameState {
namespace {

using namespace Testing;
using Conditions::IntConditionData;

// Makes an enabled value asset. The name and editor value are set before OnLoaded, because
// enabling writes that value under a key taken from the name.
template <typename D, typename V>
D* MakeValue(const std::string& name, const V& start) {
    D* d = Engine::KeepAsset<D>();
    d->SetName(name);
    d->m_editorValue = start;
    d->OnLoaded();
    return d;
}

TEST(ConditionData, AnIntAgainstAConstantFollowsTheLiveValue) {
    auto* level = MakeValue<DataBank::IntScriptableData>("CondIntLevel", 3);
    IntConditionData c;
    c.m_Data = level;
    c.m_compareLocal = true;
    c.m_ComparedLocal = 3;
    c.m_comparison = Comparison::Greater;
    // 3 is not greater than 3; once the asset holds 4 the answer changes without touching the
    // condition.
    EXPECT_FALSE(c.Value());
    level->SetValue(4);
    EXPECT_TRUE(c.Value());
}

TEST(ConditionData, TheComparisonTable) {
    auto* value = MakeValue<DataBank::IntScriptableData>("CondTableValue", 0);
    auto* other = MakeValue<DataBank::IntScriptableData>("CondTableOther", 5);
    struct Case {
        const char* what;
        // These choose which operands exist: hasData fills the left side, compareLocal selects the
        // constant 5, and hasCompared supplies the other asset. With the last two both false there
        // is nothing on the right side.
        bool hasData, compareLocal, hasCompared;
        int value;
        Comparison comparison;
        bool expected;
    };
    // Against the constant 5 or the other asset (5); a missing asset makes Compare -1.
    const Case cases[] = {
        {"local greater", true, true, false, 6, Comparison::Greater, true},
        {"local less", true, true, false, 4, Comparison::Less, true},
        {"local equals", true, true, false, 5, Comparison::Equals, true},
        {"local not equal", true, true, false, 5, Comparison::NotEqual, false},
        {"other greater", true, false, true, 6, Comparison::Greater, true},
        {"other equals", true, false, true, 4, Comparison::Equals, false},
        {"other less", true, false, true, 4, Comparison::Less, true},
        {"no data, less", false, true, false, 9, Comparison::Less, true},
        {"no data, not equal", false, true, false, 9, Comparison::NotEqual, true},
        {"no data, greater", false, true, false, 9, Comparison::Greater, false},
        {"no data, equals", false, true, false, 9, Comparison::Equals, false},
        {"nothing to compare, less", true, false, false, 9, Comparison::Less, true},
        {"nothing to compare, equals", true, false, false, -1, Comparison::Equals, false},
        {"unknown comparison", true, true, false, 5, static_cast<Comparison>(7), false},
    };
    // The row with the value -1 and Equals expects false: the -1 for a missing asset is the
    // outcome of the comparison, not a number put in its place. For the same reason Less and
    // NotEqual hold without data even though the row's value is 9. The unknown comparison is false
    // although 5 equals 5.
    for (const Case& k : cases) {
        IntConditionData c;
        c.m_Data = k.hasData ? value : nullptr;
        c.m_compareLocal = k.compareLocal;
        c.m_ComparedLocal = 5;
        c.m_ComparedData = k.hasCompared ? other : nullptr;
        c.m_comparison = k.comparison;
        // The assets are shared by all rows, so each row writes its own value before the condition
        // is evaluated.
        value->SetValue(k.value);
        EXPECT_EQ(c.Value(), k.expected) << k.what;
    }
}

TEST(ConditionData, EachTypeComparesInItsOwnOrder) {
    EXPECT_LT(ThreeWayCompare(false, true), 0);
    EXPECT_EQ(ThreeWayCompare(true, true), 0);
    EXPECT_LT(ThreeWayCompare(-2.5f, 1.0f), 0);
    // NaN sorts below 1 and equal to itself. The built-in float operators would call it neither
    // less, greater nor equal, which would leave no usable order.
    EXPECT_GT(ThreeWayCompare(1.0f, std::nanf("")), 0);
    EXPECT_EQ(ThreeWayCompare(std::nanf(""), std::nanf("")), 0);
    EXPECT_LT(ThreeWayCompare(std::string("apple"), std::string("banana")), 0);
    // Where one string is the beginning of the other, the longer one comes later.
    EXPECT_GT(ThreeWayCompare(std::string("apples"), std::string("apple")), 0);
    EXPECT_EQ(ThreeWayCompare(std::string("pear"), std::string("pear")), 0);

    auto* name = MakeValue<DataBank::StringScriptableData>("CondStringName", std::string("Lose"));
    auto* expected = MakeValue<DataBank::StringScriptableData>("CondStringExpected", std::string("Lose"));
    Conditions::StringConditionData s;
    // m_compareLocal is left at its default here, which makes the second asset the right-hand
    // side.
    s.m_Data = name;
    s.m_ComparedData = expected;
    s.m_comparison = Comparison::Equals;
    EXPECT_TRUE(s.Value());
    name->SetValue("Win");
    EXPECT_FALSE(s.Value());

    auto* flag = MakeValue<DataBank::BoolScriptableData>("CondBoolFlag", false);
    Conditions::BoolConditionData b;
    b.m_Data = flag;
    b.m_compareLocal = true;
    b.m_ComparedLocal = true;
    b.m_comparison = Comparison::Equals;
    // false against true orders as less, so Equals fails until the toggle makes both sides true.
    EXPECT_FALSE(b.Value());
    flag->Toggle();
    EXPECT_TRUE(b.Value());

    auto* speed = MakeValue<DataBank::FloatScriptableData>("CondFloatSpeed", 0.5f);
    Conditions::FloatConditionData f;
    f.m_Data = speed;
    f.m_compareLocal = true;
    // 0.5 and 0.75 are exact in binary floating point, so the later write of 0.75 lands precisely
    // on the limit and shows that Less excludes it.
    f.m_ComparedLocal = 0.75f;
    f.m_comparison = Comparison::Less;
    EXPECT_TRUE(f.Value());
    speed->SetValue(0.75f);
    EXPECT_FALSE(f.Value());
}

TEST(ConditionData, ATransitionTestsASharedValueWrittenByGameplay) {
    auto* won = MakeValue<DataBank::BoolScriptableData>("CondFlowWon", false);
    State* a = MakeState("CondFlowA");
    State* b = MakeState("CondFlowB");
    auto* d = MakeAsset<StateMachineDescription>("CondFlow");
    auto c = std::make_unique<Conditions::BoolConditionData>();
    c->m_Data = won;
    c->m_compareLocal = true;
    c->m_ComparedLocal = true;
    c->m_comparison = Comparison::Equals;
    // The condition is filled in first because the move hands it to the transition and leaves c
    // empty. From then on the test steers it through the won asset alone.
    AddTransition(*d, a, b).transitionConditions.push_back(std::move(c));
    d->_startingState = a;
    StateMachineRunner runner(*d);
    // With won still false the transition does not fire and the runner stays in its starting
    // state.
    runner.Update();
    EXPECT_EQ(runner.CurrentState(), a);
    won->SetValue(true);
    // The write touched just the asset; this update finds the condition true and moves from a to
    // b.
    runner.Update();
    EXPECT_EQ(runner.CurrentState(), b);
}

}  // namespace
}  // namespace TarvoGames::Internal::GameState
