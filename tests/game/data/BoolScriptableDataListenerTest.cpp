/*
 * Checks how a listener component turns changes of a bool asset into callback lists, with a scene
 * run in a headless world. A repeating Timer toggles the flag, the listener hears the change, and
 * its lists write to a Logger whose lines the tests compare. The results depend on simulated time,
 * so the steps end between two toggles.
 */
#include "game/data/BoolScriptableDataListener.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "tests/game/data/DataBankTestSupport.h"

namespace TarvoGames::Internal::DataBank {
namespace {

struct BoolScriptableDataListenerTest : DataBankSceneTest {
    void SetUp() override {
        DataBankSceneTest::SetUp();
        world.AddFile("data/ListenedFlag.asset.json",
                      R"({"type": "BoolScriptableData", "fields": {"m_editorValue": false}})");
        // A scene that fails to load is a fatal failure inside SetUp, and googletest then doesn't
        // run the test body.
        LoadOrFail(R"({"objects": [
          {"id": "log", "name": "Log", "components": [{"type": "Logger"}]},
          {"id": "timer", "name": "Timer", "components": [{"type": "Timer", "fields": {"delay": 0.5, "repeat": true,
             "onElapsed": [{"target": {"asset": "data/ListenedFlag.asset.json"}, "method": "Toggle"}]}}]},
          {"id": "listener", "name": "Listener", "components": [{"type": "BoolScriptableDataListener", "fields": {
             "m_data": {"asset": "data/ListenedFlag.asset.json"},
             "OnChanged": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "changed"}],
             "OnTrue": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "on"}],
             "OnFalse": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "off"}]}}]}
        ]})");
    }
};

TEST_F(BoolScriptableDataListenerTest, AChangeRunsOnChangedThenOnTrueOrOnFalse) {
    world.StepSeconds(1.25);  // the timer starts on the first frame and toggles at 0.5 s and 1 s after it
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[log] changed", "[log] on", "[log] changed", "[log] off"}));
}

TEST_F(BoolScriptableDataListenerTest, ItHearsOnlyWhileEnabledAndSubscribesOnce) {
    auto* listener = world.Find("Listener")->GetComponent<BoolScriptableDataListener>();
    listener->SetEnabled(false);
    world.StepSeconds(0.75);  // one toggle, unheard
    EXPECT_TRUE(Lines().empty());
    // Switching on, off and on must leave one subscription; a second would log the next change
    // twice. The unheard toggle left the flag true, so the one at 1 s makes it false and runs
    // OnFalse.
    listener->SetEnabled(true);
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    world.StepSeconds(0.5);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[log] changed", "[log] off"}));

    // Destroying it unsubscribes: later changes reach nobody.
    Engine::SceneObject::Destroy(world.Find("Listener"));
    world.Step();
    // Earlier lines are dropped, so the toggles at 1.5 s and 2 s are judged alone.
    world.ClearLines();
    world.StepSeconds(1.0);
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace TarvoGames::Internal::DataBank
