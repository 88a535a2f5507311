/*
 * Raises event assets and checks, through log lines, which scene listeners hear them and in what
 * order. The scene wires typed, raw and parameterless listeners to two events. A raise of the
 * float event travels from the listener into a text asset, whose change callback writes to the
 * Logger, so a line appears when that text really changes. The parameterless event's listeners
 * call the Logger directly.
 */
#include "game/data/ScriptableEventListener.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "game/data/EventAccessor.h"
#include "game/data/ScriptableEvents.h"
#include "tests/game/data/DataBankTestSupport.h"

namespace TarvoGames::Internal::DataBank {
namespace {

// Builds the asset files and the scene that the tests share. The files are added before the scene
// loads, because its components refer to them by path, and the listeners are in place before a
// test raises anything.
struct ScriptableEventListenerTest : DataBankSceneTest {
    void SetUp() override {
        DataBankSceneTest::SetUp();
        // The payload 0.25 is what Invoke sends when it is called without an argument.
        world.AddFile("data/HeardHit.asset.json",
                      R"({"type": "FloatScriptableEvent", "fields": {"m_eventValue": 0.25}})");
        world.AddFile("data/HeardPing.asset.json", R"({"type": "ScriptableEvent", "fields": {"UseNameAsKey": false}})");
        world.AddFile("data/HeardText.asset.json", R"({"type": "StringScriptableData"})");
        // The typed listener logs the payload through a text asset; the raw ones log through the same asset
        // after appending a mark, so the order of the lines is the order of the calls.
        LoadOrFail(R"({"objects": [
          {"id": "log", "name": "Log", "components": [{"type": "Logger"}]},
          {"id": "typed", "name": "Typed", "components": [{"type": "FloatScriptableEventListener", "fields": {
             "m_event": {"asset": "data/HeardHit.asset.json"},
             "OnInvoked": [{"target": {"asset": "data/HeardText.asset.json"}, "method": "FromObject"}]}}]},
          {"id": "rawHit", "name": "RawHit", "components": [{"type": "RawScriptableEventListener", "fields": {
             "m_event": {"asset": "data/HeardHit.asset.json"},
             "OnInvoked": [{"target": {"asset": "data/HeardText.asset.json"}, "method": "FromObject"},
                           {"target": {"asset": "data/HeardText.asset.json"}, "method": "Concatenate",
                            "arg": " raw"}]}}]},
          {"id": "rawPing", "name": "RawPing", "components": [{"type": "RawScriptableEventListener", "fields": {
             "m_event": {"asset": "data/HeardPing.asset.json"},
             "OnInvoked": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "raw ping"}]}}]},
          {"id": "ping", "name": "Ping", "components": [{"type": "ScriptableEventListener", "fields": {
             "m_event": {"asset": "data/HeardPing.asset.json"},
             "OnInvoked": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "ping"}]}}]},
          {"id": "text", "name": "Text", "components": [{"type": "StringScriptableDataListener", "fields": {
             "m_data": {"asset": "data/HeardText.asset.json"},
             "OnChanged": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log"}]}}]}
        ]})");
        // Fetched by the same paths the scene uses, so a test raises the events its listeners are
        // attached to.
        hit = Engine::AssetDatabase::Load<FloatScriptableEvent>("data/HeardHit.asset.json");
        ping = Engine::AssetDatabase::Load<ScriptableEvent<>>("data/HeardPing.asset.json");
    }
    FloatScriptableEvent* hit = nullptr;
    ScriptableEvent<>* ping = nullptr;
};

TEST_F(ScriptableEventListenerTest, ATypedRaiseReachesTypedListenersFirstThenRawOnes) {
    // The typed listener sets the text to "1.5", which is logged. The raw listener then writes
    // "1.5" again, which changes nothing and logs nothing, and appends " raw" for the second line.
    // Were the raw one called first, its marked text would be logged before the typed listener
    // reset it.
    hit->Invoke(1.5f);
    hit->Invoke();  // the editor payload
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[log] 1.5", "[log] 1.5 raw", "[log] 0.25", "[log] 0.25 raw"}));
}

TEST_F(ScriptableEventListenerTest, AParameterlessRaiseNeverReachesRawListenersAndGoesByNameWhateverTheKey) {
    // RawPing listens to this same event, yet neither raise produces its "raw ping" line. The
    // asset has UseNameAsKey off, and the accessor made from the plain name still reaches the Ping
    // listener.
    ping->Invoke();
    EventAccessor<>("HeardPing").Invoke();  // an accessor with the asset's name is the same channel
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[log] ping", "[log] ping"}));
}

TEST_F(ScriptableEventListenerTest, ADisabledListenerHearsNothing) {
    // Both ways of silencing a listener are covered: switching off the component and deactivating
    // its whole object. The typed listener stays active, so the float raise leaves one line,
    // without the " raw" one.
    world.Find("Ping")->GetComponent<ScriptableEventListener>()->SetEnabled(false);
    world.Find("RawHit")->SetActive(false);
    ping->Invoke();
    hit->Invoke(2.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[log] 2"}));
}

}  // namespace
}  // namespace TarvoGames::Internal::DataBank
