/*
 * Checks the data layer as a scene author meets it: its types are registered, assets and scenes
 * written as JSON load, and callback lists call methods on assets by name. Asset files are added
 * to the world first, because the scene refers to them by path. A Timer without delay then starts
 * the chain: it calls assets, listeners pass changes on, and the results are read from printed
 * lines or from the assets.
 */
#include "game/data/DataBankModule.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/EventTrace.h"
#include "game/data/FloatScriptableData.h"
#include "game/data/IntScriptableData.h"
#include "tests/game/data/DataBankTestSupport.h"

namespace TarvoGames::Internal::DataBank {
namespace {

using DataBankModuleTest = DataBankSceneTest;

TEST_F(DataBankModuleTest, EveryTypeTheMembersNameIsRegistered) {
    // Comparing with an empty list, instead of testing empty(), makes a failure print the entries.
    EXPECT_EQ(Engine::TypeRegistry::Instance().CheckComplete(), std::vector<std::string>{});
    // The lookup takes the short name that scenes give as "type"; fullName adds the namespaces.
    const Engine::TypeInfo* listener = Engine::TypeRegistry::Instance().FindByName("BoolScriptableDataListener");
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->fullName(), "TarvoGames::Internal::DataBank::BoolScriptableDataListener");
}

// Callback lists reach what designers call: Invoke with the list's argument, a constant or the payload;
// the write of Value; the operations, overloads chosen by the argument.
TEST_F(DataBankModuleTest, DataCallsInvokeTheWriteOfValueAndTheOperations) {
    world.AddFile("data/CalledEvent.asset.json", R"({"type": "IntScriptableEvent", "fields": {"m_eventValue": 5}})");
    world.AddFile("data/CalledText.asset.json", R"({"type": "StringScriptableData"})");
    world.AddFile("data/CalledInt.asset.json", R"({"type": "IntScriptableData", "fields": {"m_editorValue": 1}})");
    world.AddFile("data/CalledFloat.asset.json",
                  R"({"type": "FloatScriptableData", "fields": {"m_editorValue": 1.5}})");
    world.AddFile("data/CalledPing.asset.json", R"({"type": "ScriptableEvent"})");
    // The timer's calls run in the order listed. The event raised with 7 makes the text "7";
    // raised without an argument it sends its own m_eventValue, 5; the ping then appends "!". Each
    // change of the text is logged through onText.
    LoadOrFail(R"({"objects": [
      {"id": "log", "name": "Log", "components": [{"type": "Logger"}]},
      {"id": "timer", "name": "Timer", "components": [{"type": "Timer", "fields": {"delay": 0, "onElapsed": [
         {"target": {"asset": "data/CalledEvent.asset.json"}, "method": "Invoke", "arg": 7},
         {"target": {"asset": "data/CalledEvent.asset.json"}, "method": "Invoke"},
         {"target": {"asset": "data/CalledPing.asset.json"}, "method": "Invoke"},
         {"target": {"asset": "data/CalledInt.asset.json"}, "method": "Value", "arg": 3},
         {"target": {"asset": "data/CalledInt.asset.json"}, "method": "Add", "arg": 4},
         {"target": {"asset": "data/CalledFloat.asset.json"}, "method": "Multiply", "arg": 3},
         {"target": {"asset": "data/CalledFloat.asset.json"}, "method": "Multiply", "arg": 0.5}]}}]},
      {"id": "onEvent", "name": "OnEvent", "components": [{"type": "IntScriptableEventListener", "fields": {
         "m_event": {"asset": "data/CalledEvent.asset.json"},
         "OnInvoked": [{"target": {"asset": "data/CalledText.asset.json"}, "method": "FromObject"}]}}]},
      {"id": "onPing", "name": "OnPing", "components": [{"type": "ScriptableEventListener", "fields": {
         "m_event": {"asset": "data/CalledPing.asset.json"},
         "OnInvoked": [{"target": {"asset": "data/CalledText.asset.json"}, "method": "Concatenate", "arg": "!"}]}}]},
      {"id": "onText", "name": "OnText", "components": [{"type": "StringScriptableDataListener", "fields": {
         "m_data": {"asset": "data/CalledText.asset.json"},
         "OnChanged": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log"}]}}]}
    ]})");
    world.Step(2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[log] 7", "[log] 5", "[log] 5!"}));
    auto* i = Engine::AssetDatabase::Load<IntScriptableData>("data/CalledInt.asset.json");
    // The write of Value gave 3 and Add made it 3 + 4 = 7. Load has to return the instance the
    // scene used, or the editor value 1 would be read.
    EXPECT_EQ(i->Value(), 7);
    auto* f = Engine::AssetDatabase::Load<FloatScriptableData>("data/CalledFloat.asset.json");
    // Multiply ran with an integer and then with a fraction: 1.5 * 3 = 4.5, and 4.5 * 0.5 = 2.25.
    EXPECT_FLOAT_EQ(f->Value(), 2.25f);
}

TEST_F(DataBankModuleTest, AScriptableEventListenerWithoutItsEventDoesNotLoad) {
    // With m_event left out the load itself fails, rather than giving a listener that hears
    // nothing.
    EXPECT_FALSE(world.LoadScene(R"({"objects": [
      {"id": "l", "name": "Lonely", "components": [{"type": "ScriptableEventListener"}]}]})"));
    EXPECT_TRUE(world.HasLine("m_event")) << "the error names the field";
}

TEST_F(DataBankModuleTest, TheTracePrintsAssetEventsByTheirNames) {
    // With UseNameAsKey false the event isn't keyed by its name, yet the trace must still print
    // that name.
    world.AddFile("data/TracedPing.asset.json", R"({"type": "ScriptableEvent", "fields": {"UseNameAsKey": false}})");
    world.AddFile("data/TracedFlag.asset.json", R"({"type": "BoolScriptableData"})");
    LoadOrFail(R"({"objects": [
      {"id": "timer", "name": "Timer", "components": [{"type": "Timer", "fields": {"delay": 0, "onElapsed": [
         {"target": {"asset": "data/TracedPing.asset.json"}, "method": "Invoke"},
         {"target": {"asset": "data/TracedFlag.asset.json"}, "method": "Toggle"}]}}]}]})");
    EventTrace::SetEnabled(true);
    world.Step(2);
    // Tracing is a process-wide switch; left on, it would add event lines to later tests.
    EventTrace::SetEnabled(false);
    EXPECT_EQ(Lines("[event] "), (std::vector<std::string>{"[event] TracedPing", "[event] TracedFlag"}));
}

}  // namespace
}  // namespace TarvoGames::Internal::DataBank
