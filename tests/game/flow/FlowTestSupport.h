#pragma once
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/data/EventProvider.h"
#include "game/flow/BasicStateBehaviour.h"
#include "game/flow/FlowModule.h"
#include "game/flow/State.h"
#include "game/flow/StateMachineDescription.h"
#include "game/flow/StateTransition.h"
#include "tests/support/KeptAssets.h"

namespace TarvoGames::Internal::GameState::Testing {

using DataBank::EventProvider;

// An asset as the loader makes it, named and enabled. Assets live for the process (kept by KeptAssets) and
// the keyed registries are process-wide, so tests give every state a name of their own.
template <typename A>
A* MakeAsset(const std::string& name) {
    A* a = Engine::KeepAsset<A>();
    a->SetName(name);
    a->OnLoaded();
    return a;
}

// A state that raises its keyed events.
inline State* MakeState(const std::string& name) {
    State* s = MakeAsset<State>(name);
    s->stateBehaviours.push_back(std::make_unique<StateBehaviours::BasicStateBehaviour>());
    return s;
}

// A condition the test sets, counting how often it is tested.
struct FixedCondition : IStateMachineTransitionCompare {
    explicit FixedCondition(bool v) : value(v) {}
    bool Value() const override {
        ++tested;
        return value;
    }
    void Initialize() override { ++initialized; }
    bool value;
    mutable int tested = 0;
    int initialized = 0;
};

inline StateTransition& AddTransition(StateMachineDescription& d, State* from, State* to,
                                      TransitionMode mode = TransitionMode::Automatic) {
    StateTransition t;
    t.startState = from;
    t.endState = to;
    t.transitionMode = mode;
    d._stateTransitions.push_back(std::move(t));
    return d._stateTransitions.back();
}

inline FixedCondition* AddCondition(StateTransition& t, bool value) {
    auto c = std::make_unique<FixedCondition>(value);
    FixedCondition* raw = c.get();
    t.transitionConditions.push_back(std::move(c));
    return raw;
}

// Heard keyed events, in order, as their keys; a transition as "KEY Start>End". Unsubscribes when it goes.
class EventLog {
public:
    EventLog() = default;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    ~EventLog() {
        for (auto& l : listeners_) EventProvider<>::UnregisterEvent(l.key, EventProvider<>::Handler::Of(&l));
        for (auto& l : transitionListeners_)
            EventProvider<StateTransition>::UnregisterEvent(l.key, EventProvider<StateTransition>::Handler::Of(&l));
    }

    // The state's enter, exit, update and fixed-update keys.
    void ListenState(const std::string& stateName) {
        for (const char* suffix : {"Enter", "Exit", "Update", "FixedUpdate"}) Listen("On" + stateName + suffix);
    }
    void Listen(const std::string& key) {
        listeners_.push_back(Listener{this, key});
        EventProvider<>::RegisterEvent(key, EventProvider<>::Handler::Of(&listeners_.back()));
    }
    void ListenTransitions(const std::string& descriptionName) {
        std::string key = "On" + descriptionName + "Transition";
        transitionListeners_.push_back(TransitionListener{this, key});
        EventProvider<StateTransition>::RegisterEvent(
            key, EventProvider<StateTransition>::Handler::Of(&transitionListeners_.back()));
    }
    void Add(std::string line) { events.push_back(std::move(line)); }

    std::vector<std::string> events;

private:
    struct Listener {
        EventLog* log;
        std::string key;
        void operator()() const { log->Add(key); }
    };
    struct TransitionListener {
        EventLog* log;
        std::string key;
        void operator()(const StateTransition& t) const {
            log->Add(key + " " + (t.startState ? t.startState->name() : "-") + ">" +
                     (t.endState ? t.endState->name() : "-"));
        }
    };
    std::deque<Listener> listeners_;
    std::deque<TransitionListener> transitionListeners_;
};

inline void RegisterFlowTypes() { FlowModule::RegisterTypes(Engine::TypeRegistry::Instance()); }

}  // namespace TarvoGames::Internal::GameState::Testing

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/assets/DataLoader.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/StoredSettings.h"
#include "engine/tween/TweenModule.h"
#include "game/sdk/AnalyticsOutbox.h"
#include "game/sdk/BackendRegistry.h"
#include "game/sdk/LocalAnalytics.h"
#include "game/sdk/SdkScheduler.h"
#include "tests/support/TestWorld.h"

namespace TarvoGames::Internal::GameState::Testing {

// A headless world with the flow's types registered, for scenes and assets written inline.
struct FlowSceneTest : ::testing::Test {
    void SetUp() override { RegisterFlowTypes(); }

    // A state asset file with a BasicStateBehaviour: "data/NAME.asset.json".
    std::string AddState(const std::string& name) {
        std::string path = "data/" + name + ".asset.json";
        world.AddFile(path, R"({"type": "State", "fields": {"stateBehaviours": [{"type": "BasicStateBehaviour"}]}})");
        return path;
    }
    static std::string AssetRef(const std::string& path) { return R"({"asset": ")" + path + R"("})"; }

    std::vector<std::string> Lines(const std::string& prefix = "[log] ") const { return world.LinesStartingWith(prefix); }
    void LoadOrFail(const std::string& json) { ASSERT_TRUE(world.LoadScene(json)) << world.AllLines(); }

    Engine::TestWorld world;
};

// Stored settings in a fresh folder and the SDK with its local analytics back-end, which writes the outbox
// there; the network is reachable and tweens run. The build list is the test's to set.
struct SdkFlowTest : FlowSceneTest {
    void SetUp() override {
        FlowSceneTest::SetUp();
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/whip-flow-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
        Engine::DataDirectory::Set(dataDir);
        Engine::StoredSettings::OpenAt(dataDir);
        SdkScheduler::Install();
        BackendRegistry::Clear();
        LocalAnalytics::Register();
        Engine::Reachability::SetSource([] { return Engine::NetworkReachability::ReachableViaLocalAreaNetwork; });
        Engine::TweenModule::Install();
        Engine::DataLoader::Install();
    }
    void TearDown() override {
        Engine::FrameLoop::Reset();  // ends the SDK, which writes and closes the outbox
        Engine::SceneManager::SetBuildList({});
        BackendRegistry::Clear();
        Engine::Reachability::SetSource({});
        Engine::StoredSettings::Close();
        Engine::DataDirectory::Set({});
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    int ActiveIndex() const { return Engine::SceneManager::GetActiveScene().buildIndex(); }

    // The progression rows of the outbox as "NAME STATUS SCORE".
    std::vector<std::string> Progressions() const {
        AnalyticsOutbox::Shared().Flush();
        std::vector<OutboxRow> rows;
        std::string error;
        EXPECT_TRUE(AnalyticsOutbox::ReadAll(dataDir / AnalyticsOutbox::FileName, rows, error)) << error;
        std::vector<std::string> out;
        for (const OutboxRow& r : rows) {
            if (r.kind != "progression") continue;
            auto payload = nlohmann::json::parse(r.payload.value_or("{}"));
            out.push_back(r.name + " " + payload.value("status", "?") + " " + std::to_string(payload.value("score", -1)));
        }
        return out;
    }

    std::filesystem::path dataDir;
};

}  // namespace TarvoGames::Internal::GameState::Testing
