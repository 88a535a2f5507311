/*
 * Exercises assets that hold an editor value and keep their live value in a static provider, under
 * a key that is normally the asset's name. Enabling an asset writes the editor value there, and
 * SetValue and the convenience operations write to the same place, notifying subscribers when the
 * value differs. Because assets with equal names meet in one value, the tests use names of their
 * own.
 */
#include "game/data/ScriptableData.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/data/BoolScriptableData.h"
#include "game/data/FloatScriptableData.h"
#include "game/data/IntScriptableData.h"
#include "game/data/StringScriptableData.h"
#include "game/data/Vector2ScriptableData.h"
#include "game/data/Vector3ScriptableData.h"
#include "tests/game/data/DataBankTestSupport.h"
#include "tests/support/TestWorld.h"

namespace TarvoGames::Internal::DataBank {
namespace {

using Engine::Vector2;
using Engine::Vector3;

TEST(ScriptableDataTest, AssetsOfOneNameShareOneLiveValueUnlessTheyKeyByThemselves) {
    auto* a = MakeValueAsset<IntScriptableData>("SharedScore", 1);
    auto* b = MakeValueAsset<IntScriptableData>("SharedScore", 1);
    a->SetValue(5);
    EXPECT_EQ(b->Value(), 5);

    // With false as the last argument the two assets stop sharing a key, so the equal name no
    // longer joins them: c moves to 7 while d stays at its seeded 2.
    auto* c = MakeValueAsset<IntScriptableData>("OwnScore", 1, false);
    auto* d = MakeValueAsset<IntScriptableData>("OwnScore", 2, false);
    c->SetValue(7);
    EXPECT_EQ(c->Value(), 7);
    EXPECT_EQ(d->Value(), 2);
    int byName = 0;
    EXPECT_FALSE(DataProvider<int>::TryGetValue("OwnScore", byName)) << "keyed by identity, not by name";
    // KeyName still gives the asset's name, although the lookup by that name has just failed.
    EXPECT_EQ(c->KeyName(), "OwnScore");
}

TEST(ScriptableDataTest, EnablingSeedsTheEditorValueAndMirrorsOnlyLaterChangesUntyped) {
    // Passing false leaves the asset not yet enabled, so the editor value and both subscriptions
    // can be put in place before OnLoaded writes the first value.
    auto* flag = MakeAsset<BoolScriptableData>("MirrorFlag", false);
    flag->m_editorValue = true;
    Heard<bool> typed;
    Heard<UntypedValue> raw;
    DataProvider<bool>::RegisterOnValueChange("MirrorFlag", typed.handler());
    flag->SubscribeOnRawValueChange(raw.handler());

    flag->OnLoaded();  // the loader's enable
    EXPECT_EQ(typed.values, (std::vector<bool>{true}));
    EXPECT_TRUE(raw.values.empty()) << "the seeding write is not mirrored";

    // The first call takes the live value from true to false and is heard on both sides; the
    // second finds false already there and is silent.
    flag->SetValue(false);
    flag->SetValue(false);
    EXPECT_EQ(typed.values, (std::vector<bool>{true, false}));
    EXPECT_EQ(raw.values, (std::vector<UntypedValue>{UntypedValue(false)}));

    // Re-enabling resets to the editor value; it notifies only when the live value differed, and the raw
    // callback, being the same handler, is not registered twice.
    flag->OnEnable();
    EXPECT_EQ(typed.values, (std::vector<bool>{true, false, true}));
    // This time the write of the editor value is mirrored, because the raw callback registered by
    // the first enable is still in place.
    EXPECT_EQ(raw.values.size(), 2u);
    flag->OnEnable();
    EXPECT_EQ(typed.values.size(), 3u);
    // The two handlers are the typed listener and the asset's own raw callback, which three
    // enables have left registered once.
    EXPECT_EQ(EventProvider<bool>::HandlerCount("MirrorFlag"), 2);
}

TEST(ScriptableDataTest, ConvenienceOperationsReadAndWriteBackThroughTheNormalWrite) {
    Engine::TestWorld world;
    auto* i = MakeValueAsset<IntScriptableData>("OpsInt", 3);
    auto* f = MakeValueAsset<FloatScriptableData>("OpsFloat", 1.5f);
    auto* s = MakeValueAsset<StringScriptableData>("OpsString", std::string("ab"));
    auto* v2 = MakeValueAsset<Vector2ScriptableData>("OpsVector2", Vector2(1, 2));
    auto* v3 = MakeValueAsset<Vector3ScriptableData>("OpsVector3", Vector3(1, 2, 3));
    auto* b = MakeValueAsset<BoolScriptableData>("OpsBool", false);
    Heard<int> ints;
    i->SubscribeOnValueChange(ints.handler());

    // 3 + 4 gives 7, 7 * -2 gives -14, and -14 * 1 stays -14, so two notifications go out for
    // three calls.
    i->Add(4);
    i->Multiply(-2);
    i->Multiply(1);  // unchanged: nobody hears it
    EXPECT_EQ(ints.values, (std::vector<int>{7, -14}));
    // 1.5 + 1 is 2.5, doubled is 5, and the call with the integer 3 brings it to 15.
    f->Add(1.0f);
    f->Multiply(2.0f);
    f->Multiply(3);
    EXPECT_FLOAT_EQ(f->Value(), 15.0f);
    s->Concatenate("cd");
    EXPECT_EQ(s->Value(), "abcd");
    // The width 6 pads the four letters on the left with two spaces; the doubled use of item 0
    // shows that one argument may appear more than once.
    EXPECT_EQ(s->Format("[{0}] {0,6}|"), "[abcd]   abcd|");
    EXPECT_EQ(s->Value(), "abcd") << "Format leaves the value alone";
    // A width past the cap is a malformed format: said, and answered with the plain value.
    EXPECT_EQ(s->Format("{0,2000000000}"), "abcd");
    EXPECT_TRUE(world.HasLine("[error] " + s->name() + ".Format: the format \"{0,2000000000}\" is malformed: the item "
                              "\"{0,2000000000}\" has a width beyond 1000"))
        << world.AllLines();
    s->FromObject(2.5f);
    EXPECT_EQ(s->Value(), "2.5");
    // This depends on b still being false, so it has to run before the Toggle further down.
    s->FromObject(b);  // a value asset reads as its value
    EXPECT_EQ(s->Value(), "False");
    Engine::SceneObject* o = world.Create("Target");
    o->transform().SetPosition({4, 5, 6});
    s->FromObject(o);
    EXPECT_EQ(s->Value(), "Target");
    // A component reads as its object's name followed by its type in brackets, while the object
    // itself reads as the bare name.
    s->FromObject(&o->transform());
    EXPECT_EQ(s->Value(), "Target (Transform)");
    b->Toggle();
    EXPECT_TRUE(b->Value());
    // Both operations work per component: (1, 2) + (1, 1) is (2, 3), and times (2, 3) that is (4,
    // 9).
    v2->Add({1, 1});
    v2->Multiply({2, 3});
    EXPECT_EQ(v2->Value(), Vector2(4, 9));
    // Set copies the position (4, 5, 6) set above; the two-component asset keeps x and y and drops
    // z.
    v2->Set(&o->transform());
    EXPECT_EQ(v2->Value(), Vector2(4, 5));
    // (1, 2, 3) doubled is (2, 4, 6), and adding 1 to z gives (2, 4, 7).
    v3->Multiply({2, 2, 2});
    v3->Add({0, 0, 1});
    EXPECT_EQ(v3->Value(), Vector3(2, 4, 7));
    v3->Set(&o->transform());
    EXPECT_EQ(v3->Value(), Vector3(4, 5, 6));
}

TEST(ScriptableDataTest, AMissingValueThrowsToCodeAndIsReportedWhenDataCalls) {
    Engine::TestWorld world;
    // The asset is never enabled, so nothing has been written under its key.
    auto* never = MakeAsset<BoolScriptableData>("NeverEnabledFlag", false);
    EXPECT_THROW((void)never->Value(), MissingKeyError);
    EXPECT_EQ(never->ToString(), "");
    // Unlike Value, Toggle lets no exception out: the missing value becomes one error line that
    // names the asset, the method and the key.
    never->Toggle();  // what a callback list would call
    ASSERT_EQ(world.CountLines("[error] "), 1);
    EXPECT_TRUE(world.HasLine("NeverEnabledFlag.Toggle: no value was ever written under the key \"NeverEnabledFlag\""))
        << world.lines()[0];
    bool out = true;
    EXPECT_FALSE(never->TryGetValue(out));
}

TEST(ScriptableDataTest, TheTextFormIsTheValuesTextForm) {
    EXPECT_EQ(MakeValueAsset<IntScriptableData>("TextInt", -12)->ToString(), "-12");
    // A float prints in short form, 0.1 and not a long expansion, whereas vector components have
    // two fixed decimals, so 0.5 becomes 0.50.
    EXPECT_EQ(MakeValueAsset<FloatScriptableData>("TextFloat", 0.1f)->ToString(), "0.1");
    EXPECT_EQ(MakeValueAsset<BoolScriptableData>("TextBool", true)->ToString(), "True");
    EXPECT_EQ(MakeValueAsset<Vector2ScriptableData>("TextVector2", Vector2(1, 0.5f))->ToString(), "(1.00, 0.50)");
    EXPECT_EQ(MakeValueAsset<Vector3ScriptableData>("TextVector3", Vector3(0, -1, 2.25f))->ToString(),
              "(0.00, -1.00, 2.25)");
}

}  // namespace
}  // namespace TarvoGames::Internal::DataBank
