#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceMute.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/StoredSettings.h"
#include "game/sdk/AnalyticsHelper.h"
#include "game/sdk/AnalyticsOutbox.h"
#include "game/sdk/BackendRegistry.h"
#include "game/sdk/Madrigo.h"
#include "game/sdk/SdkClock.h"
#include "game/sdk/SdkScheduler.h"
#include "game/sdk/TarvoGamesLog.h"
#include "tests/support/TestWorld.h"

namespace SdkTesting {

using namespace TarvoGames;

// Wall-clock time that moves with the engine's real time, plus jumps the test makes (time spent away).
class FakeClock final : public SdkClock {
public:
    double UnixTime() override { return base + offset + Engine::Time::realtimeSinceStartup(); }
    void Advance(double seconds) { offset += seconds; }
    double base = 1'700'000'000.0;
    double offset = 0;
};

// What fake back-ends were asked to do, in order: "design Session:1:Started 0", "attribution count_2rv_watched".
struct CallLog {
    std::vector<std::string> calls;
    void Add(std::string call) { calls.push_back(std::move(call)); }
    bool Has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // Calls that start with prefix, in order.
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
};

inline std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// How a fake back-end reports its initialisation.
enum class Reporting { AtOnce, Never, Manually };

// An analytics back-end with the initialisation callback that records every call.
class FakeAnalytics : public IAnalyticsWithInitializationCallback {
public:
    FakeAnalytics(std::string name, CallLog& log, Reporting reporting) : name_(std::move(name)), log_(log), reporting_(reporting) {
        log_.Add("create " + name_);
    }
    using IAnalyticsWithInitializationCallback::Initialize;
    using IAnalyticsWithInitializationCallback::TrackProgressionEvent;
    void Initialize(std::function<void()> done) override {
        log_.Add("init " + name_);
        if (reporting_ == Reporting::AtOnce) done();
        else if (reporting_ == Reporting::Manually) report = std::move(done);
    }
    void TrackDesignEvent(const std::string& e, float v) override { log_.Add("design " + e + " " + Number(v)); }
    void TrackProgressionEvent(ProgressionStatus s, const std::string& p, int score) override {
        log_.Add("progression " + std::string(NameOf(s)) + " " + p + " " + std::to_string(score));
    }
    void SetAnalyticsTrackingConsentGranted(bool g) override { log_.Add(std::string("consent ") + (g ? "1" : "0")); }
    std::function<void()> report;

private:
    std::string name_;
    CallLog& log_;
    Reporting reporting_;
};

class FakeAttribution : public IAttributionWithInitializationCallback {
public:
    FakeAttribution(std::string name, CallLog& log, Reporting reporting) : name_(std::move(name)), log_(log), reporting_(reporting) {
        log_.Add("create " + name_);
    }
    using IAttributionWithInitializationCallback::Initialize;
    void Initialize(std::function<void()> done) override {
        log_.Add("init " + name_);
        if (reporting_ == Reporting::AtOnce) done();
        else if (reporting_ == Reporting::Manually) report = std::move(done);
    }
    void OnApplicationPause(bool p) override { log_.Add("pause " + name_ + " " + (p ? "1" : "0")); }
    void TrackEvent(const std::string& e) override { log_.Add("attribution " + e); }
    std::function<void()> report;

private:
    std::string name_;
    CallLog& log_;
    Reporting reporting_;
};

// A mediator that records the calls it gets and otherwise does nothing.
class FakeMediator : public IMediatorWithInitializationCallback {
public:
    FakeMediator(std::string name, CallLog& log) : name_(std::move(name)), log_(log) { log_.Add("create " + name_); }
    using IMediatorWithInitializationCallback::Initialize;
    void Initialize(std::function<void()> done) override {
        log_.Add("init " + name_);
        done();
    }
    void OnApplicationPause(bool p) override { log_.Add("pause " + name_ + " " + (p ? "1" : "0")); }
    void ShowRewardedVideoAd(const std::string& p) override { log_.Add("show rewarded " + p); }
    void ShowInterstitial(const std::string& p) override { log_.Add("show interstitial " + p); }
    void LoadBanner(BannerSize, BannerPosition, const std::string& p, Engine::Color) override {
        log_.Add("load banner " + p);
    }

private:
    std::string name_;
    CallLog& log_;
};

// The calls waiting in the pending table of the outbox in dir.
inline std::vector<PendingRow> PendingCalls(const std::filesystem::path& dir) {
    std::vector<PendingRow> rows;
    std::string error;
    EXPECT_TRUE(AnalyticsOutbox::ReadPending(dir / AnalyticsOutbox::FileName, rows, error)) << error;
    return rows;
}

// A headless engine with the SDK's scheduler, a fresh data directory and stored settings, a fake clock and a
// fake network, and an empty back-end registry for the test to fill.
class SdkTestWorld : public Engine::TestWorld {
public:
    // A world in a fresh data directory, or in dir (a later launch on the same device), which it then removes.
    explicit SdkTestWorld(std::filesystem::path dir = {}) {
        SdkScheduler::Install();
        BackendRegistry::Clear();
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/whip-sdk-XXXXXX";
        if (!dir.empty()) dataDir = dir;
        else if (mkdtemp(pattern.data())) dataDir = pattern;
        EXPECT_FALSE(dataDir.empty());
        Engine::DataDirectory::Set(dataDir);
        Engine::StoredSettings::OpenAt(dataDir);
        SdkClock::Set(&clock);
        AnalyticsHelper::beforeSceneLoadTimestampInSeconds = static_cast<int64_t>(clock.base);
        Engine::Reachability::SetOffline(false);
        Engine::Reachability::SetSource([this] { return network; });
        Engine::DeviceMute::Set(false);
        TarvoGamesLog::debugEnabled = true;
    }
    ~SdkTestWorld() {
        Engine::FrameLoop::Reset();  // ends Madrigo and the outbox while the fakes still exist
        BackendRegistry::Clear();
        Engine::Reachability::SetSource({});
        Engine::DeviceMute::Set(false);
        SdkClock::Set(nullptr);
        AnalyticsHelper::beforeSceneLoadTimestampInSeconds = 0;
        Engine::StoredSettings::Close();
        Engine::DataDirectory::Set({});
        std::error_code ec;
        if (!keepDataDir) std::filesystem::remove_all(dataDir, ec);
    }

    // Registers a fake analytics back-end; the returned slot points at the instance once it is made.
    std::shared_ptr<FakeAnalytics*> AddAnalytics(const std::string& name, Reporting reporting = Reporting::AtOnce) {
        auto slot = std::make_shared<FakeAnalytics*>(nullptr);
        BackendRegistry::AddAnalytics(name, [this, name, reporting, slot] {
            auto b = std::make_unique<FakeAnalytics>(name, log, reporting);
            *slot = b.get();
            return std::unique_ptr<IAnalytics>(std::move(b));
        });
        return slot;
    }
    std::shared_ptr<FakeAttribution*> AddAttribution(const std::string& name, Reporting reporting = Reporting::AtOnce) {
        auto slot = std::make_shared<FakeAttribution*>(nullptr);
        BackendRegistry::AddAttribution(name, [this, name, reporting, slot] {
            auto b = std::make_unique<FakeAttribution>(name, log, reporting);
            *slot = b.get();
            return std::unique_ptr<IAttribution>(std::move(b));
        });
        return slot;
    }
    void AddMediator(const std::string& name) {
        BackendRegistry::AddMediator(name, [this, name] { return std::make_unique<FakeMediator>(name, log); });
    }

    // A Madrigo on a new object, created (Awake) now; debugEnabled as given.
    Madrigo* MakeMadrigo(bool debugEnabled = true, const std::string& objectName = "Madrigo Template") {
        Engine::SceneObject* o = Create(objectName);
        o->SetActive(false);
        Madrigo* m = o->AddComponent<Madrigo>();
        m->debugEnabled = debugEnabled;
        o->SetActive(true);
        return m;
    }

    // Lines that contain any of the given texts, in the order they were logged.
    std::vector<std::string> LinesWith(std::initializer_list<std::string> texts) const {
        std::vector<std::string> out;
        for (auto& l : lines())
            for (auto& t : texts)
                if (l.find(t) != std::string::npos) {
                    out.push_back(l);
                    break;
                }
        return out;
    }

    std::filesystem::path dataDir;
    bool keepDataDir = false;  // for a later world to launch in
    FakeClock clock;
    Engine::NetworkReachability network = Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    CallLog log;
};

}  // namespace SdkTesting
