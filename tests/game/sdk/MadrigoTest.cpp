// The SDK facade: finding its instance, deferring its start while offline, creating and starting back-ends,
// and forwarding calls.
#include "game/sdk/Madrigo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "tests/game/sdk/SdkTestWorld.h"

using namespace SdkTesting;
using Engine::NetworkReachability;

// Follows one start from offline to ready: the initialisation waits in a queue, a periodic check
// notices the network, and the queued action then creates and starts the back-ends. The exact log
// fixes the order of those steps.
TEST(Madrigo, AnOfflineStartQueuesTheInitialisationAndRunsItWithinThreeSecondsOfTheNetworksReturn) {
    SdkTestWorld w;
    w.AddAnalytics("Fake.Analytics");
    w.network = NetworkReachability::NotReachable;
    Madrigo* m = w.MakeMadrigo();

    // Twenty seconds spans several three-second checks, so a single warning and a single queued
    // action show that later checks add neither.
    w.StepSeconds(20);
    EXPECT_EQ(w.CountLines("[warning] [Madrigo] Network not reachable. Deferring call to TarvoBridge.Initialize until "
                           "network available again."),
              1);
    EXPECT_EQ(m->unreachableNetworkActionQueue.size(), 1u);
    // A null list means the back-ends have not been made yet, which differs from their having been
    // made and being empty.
    EXPECT_EQ(m->tarvoBridge->analyticsList(), nullptr);
    EXPECT_FALSE(w.log.Has("create Fake.Analytics"));

    w.network = NetworkReachability::ReachableViaCarrierDataNetwork;
    double back = Engine::Time::realtimeSinceStartup();
    // Steps one frame at a time so the moment of recovery can be measured; the ten-second limit
    // ends the loop if recovery does not come.
    while (!w.HasLine("Deferred actions successfully invoked") && Engine::Time::realtimeSinceStartup() - back < 10)
        w.Step();
    // The check comes round every three seconds but is noticed on a frame, hence one frame of
    // slack.
    EXPECT_LE(Engine::Time::realtimeSinceStartup() - back, 3.0 + w.dt);
    EXPECT_TRUE(m->unreachableNetworkActionQueue.empty());
    ASSERT_NE(m->tarvoBridge->analyticsList(), nullptr);
    EXPECT_TRUE(m->IsInitialized());

    w.Step();
    // The back-end reports while it is being started, so completion is logged inside the deferred
    // action, ahead of the line saying the actions were invoked.
    std::vector<std::string> expected{
        "[info] [Madrigo] Initializing Madrigo",
        "[warning] [Madrigo] Network not reachable. Deferring call to TarvoBridge.Initialize until network available again.",
        "[info] [Madrigo] Network recovered. Executing deferred actions",
        "[info] [Madrigo] Instantiating Fake.Analytics",
        "[info] [InitializationStatus] Component initialized. Total: 1",
        "[info] [InitializationStatus] Initialization completed",
        "[info] [Madrigo] Deferred actions successfully invoked",
        "[info] [Madrigo] Initializing Madrigo after Remote Configuration fetch",
    };
    EXPECT_EQ(w.LinesWith({"[Madrigo]", "[InitializationStatus]"}), expected);
}

TEST(Madrigo, WhileTheNetworkStaysAwayItPollsWithoutQueueingAgain) {
    SdkTestWorld w;
    w.network = NetworkReachability::NotReachable;
    Madrigo* m = w.MakeMadrigo();
    // Four rounds of three seconds cover twelve seconds offline. After each one a delay must be
    // pending again, since a check that failed to re-arm itself would leave the SDK waiting after
    // the network returned.
    for (int poll = 0; poll < 4; ++poll) {
        w.StepSeconds(3);
        EXPECT_TRUE(m->unreachableNetworkTaskDelay && m->unreachableNetworkTaskDelay->pending()) << poll;
    }
    EXPECT_EQ(SdkScheduler::pendingCount() >= 1, true);
    EXPECT_EQ(w.CountLines("Deferring call"), 1);
    EXPECT_FALSE(m->IsInitialized());
}

TEST(Madrigo, InstanceBeforeAnyMadrigoWarnsAndMakesOneThatLaterReadsReturn) {
    SdkTestWorld w;
    // With no instance to find, the call creates an object itself and warns, so the caller still
    // gets a usable pointer.
    Madrigo* first = Madrigo::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sceneObject().name, "Madrigo");
    EXPECT_EQ(w.CountLines("[warning] [Madrigo] Madrigo is not initialized"), 1);
    w.Step();
    // The second read finds the registered instance, so the warning count stays at one.
    EXPECT_EQ(Madrigo::Instance(), first);
    EXPECT_EQ(w.CountLines("[warning] [Madrigo] Madrigo is not initialized"), 1);
}

TEST(Madrigo, ASecondMadrigoDestroysItsOwnObjectAndLeavesTheFirstRegistered) {
    SdkTestWorld w;
    Madrigo* first = w.MakeMadrigo();
    w.Step();
    EXPECT_EQ(first->sceneObject().scene(), &Engine::SceneManager::persistentScene());

    Madrigo* second = w.MakeMadrigo(true, "Madrigo In Level 2");
    // The reference turns empty once the object is destroyed, so the test can check that without
    // touching the raw pointer, which dangles by then.
    Engine::Ref<Engine::SceneObject> secondObject(&second->sceneObject());
    w.Step();
    EXPECT_FALSE(secondObject);
    // Instance still gives the first one: the duplicate neither replaces it nor clears the
    // registration as it goes.
    EXPECT_EQ(Madrigo::Instance(), first);
    EXPECT_EQ(std::count(w.lines().begin(), w.lines().end(), "[info] [Madrigo] Initializing Madrigo"), 1)
        << "the duplicate stops before it starts anything";
}

TEST(Madrigo, BackEndsAreCreatedThenInitialisedKindByKindInRegistrationOrder) {
    SdkTestWorld w;
    // Registration mixes the kinds on purpose. The expected order is mediators, attributions, then
    // analytics, with registration order kept inside each kind, so M2 comes before N1 although it
    // was added last.
    w.AddAnalytics("N1");
    w.AddAttribution("A1");
    w.AddMediator("M1");
    w.AddAnalytics("N2");
    w.AddMediator("M2");
    w.MakeMadrigo();
    // Every creation comes before the first initialisation, so no back-end starts while another is
    // still to be made.
    std::vector<std::string> expected{"create M1", "create M2", "create A1", "create N1", "create N2",
                                      "init M1",   "init M2",   "init A1",   "init N1",   "init N2"};
    EXPECT_EQ(w.log.Starting("create ").size() + w.log.Starting("init ").size(), expected.size());
    std::vector<std::string> lifecycle;
    // Other calls can be logged between these, so the list is reduced to creations and
    // initialisations before the exact comparison.
    for (auto& c : w.log.calls)
        if (c.rfind("create ", 0) == 0 || c.rfind("init ", 0) == 0) lifecycle.push_back(c);
    EXPECT_EQ(lifecycle, expected);
}

TEST(Madrigo, AKindWithoutBackEndsWarnsAndItsCallsDoNothing) {
    SdkTestWorld w;
    w.AddAnalytics("N1");
    Madrigo* m = w.MakeMadrigo();
    EXPECT_TRUE(w.HasLine("[warning] No available mediators found"));
    EXPECT_TRUE(w.HasLine("[warning] No available attributions found"));
    EXPECT_FALSE(w.HasLine("No available analytics found"));
    // A kind with nothing registered leaves its list null instead of empty, so code that reads the
    // list has to check for that.
    EXPECT_EQ(m->tarvoBridge->mediatorList(), nullptr);
    m->TrackAttributionEvent("nobody hears this");
    m->ShowBanner("b");
    // The start has already run, so calls for a missing kind are dropped and not kept as early
    // calls waiting for a back-end.
    EXPECT_TRUE(PendingCalls(w.dataDir).empty());
}

TEST(Madrigo, ABackEndThatFailsIsSkippedWithAWarningAndTheOthersCarryOn) {
    SdkTestWorld w;
    // Throws while being created, so there is no object to put in the list.
    BackendRegistry::AddAnalytics("Broken.Factory", []() -> std::unique_ptr<IAnalytics> { throw std::runtime_error("no sdk key"); });
    w.AddAnalytics("N1");
    // Is created normally and throws on start, which is the other point where a failure must be
    // contained.
    struct FailsToStart : IAnalytics {
        void Initialize() override { throw std::runtime_error("server said no"); }
    };
    BackendRegistry::AddAnalytics<FailsToStart>("Broken.Start");
    Madrigo* m = w.MakeMadrigo();
    EXPECT_TRUE(w.HasLine("[warning] [Madrigo] Exception instantiating Broken.Factory: no sdk key"));
    EXPECT_TRUE(w.HasLine("[warning] [Madrigo] Exception initializing Broken.Start: server said no"));
    ASSERT_NE(m->tarvoBridge->analyticsList(), nullptr);
    // The two entries are Broken.Start and N1; Broken.Factory left none.
    EXPECT_EQ(m->tarvoBridge->analyticsList()->size(), 2u) << "the one that failed to start stays in the list";
    m->TrackDesignEvent("still.heard", 2);
    EXPECT_TRUE(w.log.Has("design still.heard 2"));
}

// Runs the same three back-ends twice, once with all of them reporting and once with N2 silent, to
// cover both ways of becoming ready.
TEST(Madrigo, InitialisationCompletesAtTheLastReportOrWhenTheGracePeriodEnds) {
    struct Case {
        bool thirdReports;
        double completesAfter;  // seconds after the grace period started
    };
    for (Case c : {Case{true, 0.0}, Case{false, 5.0}}) {
        SCOPED_TRACE(c.thirdReports ? "all report" : "one stays silent");
        SdkTestWorld w;
        // Manual reporting leaves the test in charge of when each back-end counts. The handle is
        // filled when the back-end is created, so its report can be used after MakeMadrigo and not
        // before.
        auto n1 = w.AddAnalytics("N1", Reporting::Manually);
        auto n2 = w.AddAnalytics("N2", Reporting::Manually);
        auto a1 = w.AddAttribution("A1", Reporting::Manually);
        Madrigo* m = w.MakeMadrigo();
        int heard = 0;
        // Adding the handler after the start is early enough here because nothing has reported
        // yet.
        m->events.onInitialized.Add([&] { ++heard; });
        EXPECT_EQ(m->tarvoBridge->initializationStatus.totalComponentsToInitialize(), 3);

        (*a1)->report();
        (*n1)->report();
        // Two reports out of three are not enough.
        EXPECT_FALSE(m->IsInitialized());
        if (c.thirdReports) {
            (*n2)->report();
            // A last report made on the main thread completes within the call, with no frame
            // needed.
            EXPECT_TRUE(m->IsInitialized());
            EXPECT_EQ(heard, 1);
            EXPECT_TRUE(w.HasLine("[info] [InitializationStatus] Component initialized. Total: 3"));
            EXPECT_TRUE(w.HasLine("[info] [InitializationStatus] Initialization completed"));
        } else {
            // With one report missing, readiness is still absent at 4.9 seconds and forced by 5.1,
            // either side of the five-second grace period.
            w.StepSeconds(4.9);
            EXPECT_FALSE(m->IsInitialized());
            w.StepSeconds(0.2);
            EXPECT_TRUE(m->IsInitialized());
            EXPECT_EQ(heard, 1);
            EXPECT_TRUE(w.HasLine("[warning] [InitializationStatus] Forcing initialization completed after grace period"));
        }
        // Six more seconds outlast the grace period in the first case too, so a timer still
        // running after a normal completion would show up as a second notification or a forcing
        // line.
        w.StepSeconds(6);
        EXPECT_EQ(heard, 1) << "readiness is heard once";
        EXPECT_EQ(w.CountLines("Forcing initialization"), c.thirdReports ? 0 : 1);
    }
}

TEST(Madrigo, APlainBackEndNeverCountsSoReadinessComesFromTheGracePeriod) {
    SdkTestWorld w;
    // Implements the interface without the completion callback, so it has no means of reporting
    // that it is ready.
    struct Plain : IAttribution {
        void Initialize() override {}
    };
    BackendRegistry::AddAttribution<Plain>("Plain");
    w.AddAnalytics("N1");
    Madrigo* m = w.MakeMadrigo();
    // N1 has already reported during its start, so what holds readiness back is the plain
    // back-end.
    EXPECT_FALSE(m->IsInitialized());
    w.StepSeconds(5.05);
    EXPECT_TRUE(m->IsInitialized());
}

// A report made on another thread completes the count there, but readiness, and everything that hears it
// (stored settings, events), happens on the main thread.
TEST(Madrigo, TheLastReportFromAnotherThreadCompletesOnTheMainThread) {
    SdkTestWorld w;
    auto n1 = w.AddAnalytics("N1", Reporting::Manually);
    Madrigo* m = w.MakeMadrigo();
    std::thread::id heardOn;
    m->events.onInitialized.Add([&] { heardOn = std::this_thread::get_id(); });

    // The thread gets its own copy of the callback and so does not touch the handle the test
    // holds.
    std::thread reporter([report = (*n1)->report] { report(); });
    // Joining without stepping puts the test in the state between the two halves: the report is
    // counted, but no main-thread frame has acted on it.
    reporter.join();
    EXPECT_EQ(m->tarvoBridge->initializationStatus.initializedComponents(), 1);
    EXPECT_FALSE(m->IsInitialized()) << "not before the main thread takes it";
    EXPECT_FALSE(w.log.Has("design Madrigo_Initialized 0"));

    w.Step();
    EXPECT_TRUE(m->IsInitialized());
    // A default thread id matches no running thread, so equality also proves that the handler ran.
    EXPECT_EQ(heardOn, std::this_thread::get_id());
    EXPECT_TRUE(w.log.Has("design Madrigo_Initialized 0"));
    // Runs past the five-second grace period to show that a report from another thread cancels the
    // forced completion as well.
    w.StepSeconds(6);
    EXPECT_FALSE(w.HasLine("Forcing initialization"));
}

TEST(Madrigo, AReportAfterMadrigoIsGoneDoesNothing) {
    SdkTestWorld w;
    auto n1 = w.AddAnalytics("N1", Reporting::Manually);
    Madrigo* m = w.MakeMadrigo();
    // The callback is copied out first, so it can be called after the destruction without going
    // through the back-end handle.
    std::function<void()> report = (*n1)->report;
    Engine::SceneObject::DestroyImmediate(&m->sceneObject());
    std::thread reporter([report] { report(); });
    reporter.join();
    // Gives the main thread two frames to pick up anything the late report may have left for it;
    // the initialised event must still be absent.
    w.Step(2);
    EXPECT_FALSE(w.log.Has("design Madrigo_Initialized 0"));
}

TEST(Madrigo, AdRequestsFailAtOnceWhileOfflineAndReachNoMediator) {
    struct Case {
        const char* what;
        std::function<void(Madrigo&)> request;
        // A pointer to member lets one loop subscribe to a different failure notification for each
        // kind of request.
        Notification<const std::string&> Events::*failure;
    };
    std::vector<Case> cases{
        {"rewarded", [](Madrigo& m) { m.ShowRewardedVideoAd("rv-1"); }, &Events::onRewardedVideoAdShowFailed},
        {"interstitial", [](Madrigo& m) { m.ShowInsterstitial("rv-1"); }, &Events::onInterstitialAdShowFailed},
        {"banner", [](Madrigo& m) { m.LoadBanner("rv-1", BannerSize::LARGE); }, &Events::onBannerAdLoadFailed},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        SdkTestWorld w;
        w.AddMediator("M1");
        Madrigo* m = w.MakeMadrigo();
        std::vector<std::string> failed;
        (m->events.*c.failure).Add([&](const std::string& p) { failed.push_back(p); });

        // The network goes away after the start, so M1 exists and the failure comes from the
        // reachability check, not from a missing mediator.
        w.network = NetworkReachability::NotReachable;
        c.request(*m);
        // The failure arrives inside the request itself, with the placement id that was asked for.
        EXPECT_EQ(failed, std::vector<std::string>{"rv-1"});
        EXPECT_TRUE(w.log.Starting("show ").empty() && w.log.Starting("load ").empty());

        w.network = NetworkReachability::ReachableViaLocalAreaNetwork;
        c.request(*m);
        EXPECT_EQ(failed.size(), 1u);
        // The same request made online reaches M1 exactly once, so the offline one was refused
        // outright and not kept for later delivery.
        EXPECT_EQ(w.log.Starting("show ").size() + w.log.Starting("load ").size(), 1u);
    }
}

TEST(Madrigo, TrackingCallsMadeBeforeTheBackEndsExistReachThemInOrderOnceMade) {
    SdkTestWorld w;
    w.AddAnalytics("N1");
    w.network = NetworkReachability::NotReachable;
    Madrigo* m = w.MakeMadrigo();
    m->TrackProgressionEvent(ProgressionStatus::Start, "Start_Level_0", 0);
    // The consent change sits between two events because its place matters: if it were kept apart
    // from them, the back-end could receive the second event under the wrong consent.
    m->SetAnalyticsTrackingConsentGranted(true);
    m->TrackProgressionEvent(ProgressionStatus::Fail, "Fail_Level_0", 0);
    w.StepSeconds(5);
    EXPECT_TRUE(w.log.Starting("progression").empty());

    w.network = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Just over the three-second check interval, enough for the network's return to be noticed and
    // the kept calls forwarded.
    w.StepSeconds(3.1);
    std::vector<std::string> forwarded;
    for (auto& c : w.log.calls)
        if (c.rfind("progression", 0) == 0 || c.rfind("consent", 0) == 0) forwarded.push_back(c);
    EXPECT_EQ(forwarded, (std::vector<std::string>{"progression Start Start_Level_0 0", "consent 1",
                                                   "progression Fail Fail_Level_0 0"}));
    m->TrackProgressionEvent(ProgressionStatus::Start, "Start_Level_1", 0);
    // Once the back-ends exist a call goes straight through, with no frame in between.
    EXPECT_EQ(w.log.calls.back(), "progression Start Start_Level_1 0");
    EXPECT_TRUE(PendingCalls(w.dataDir).empty()) << "the forwarded calls left the pending table";
}

TEST(Madrigo, AtMostAThousandEarlyCallsAreKeptDroppingTheOldestWithOneWarning) {
    SdkTestWorld w;
    w.AddAnalytics("N1");
    w.network = NetworkReachability::NotReachable;
    Madrigo* m = w.MakeMadrigo();
    w.Step();  // the launch queues "GameLaunched" and "Session:1:Started" first
    // With a limit of 1000, this makes 1003 calls, levels 0 to 1002, on top of the two launch
    // events. Of those 1005 the five oldest are dropped: both launch events and levels 0 to 2.
    for (int i = 0; i < TarvoBridge::MAX_EARLY_CALLS + 3; ++i)
        m->TrackProgressionEvent(ProgressionStatus::Start, "Start_Level_" + std::to_string(i), 0);
    // Five calls are dropped, yet the warning is written once, so a long offline spell does not
    // flood the log.
    EXPECT_EQ(w.CountLines("before they exist; dropping the oldest"), 1);

    w.network = NetworkReachability::ReachableViaLocalAreaNetwork;
    w.StepSeconds(3.1);
    auto forwarded = w.log.Starting("progression");
    ASSERT_EQ(forwarded.size(), static_cast<size_t>(TarvoBridge::MAX_EARLY_CALLS));
    // Level 3 is the oldest survivor and level 1002 the newest, which makes exactly 1000.
    EXPECT_EQ(forwarded.front(), "progression Start Start_Level_3 0");
    EXPECT_EQ(forwarded.back(), "progression Start Start_Level_1002 0");
    EXPECT_FALSE(w.log.Has("design GameLaunched 0"));
}

TEST(Madrigo, WithDebugOffNoDebugMessageIsWrittenButWarningsAre) {
    SdkTestWorld w;
    w.AddAnalytics("N1");
    w.network = NetworkReachability::NotReachable;
    w.MakeMadrigo(false);
    // Going offline and back sends the SDK through deferral, recovery and start, the steps that
    // log info lines when debugging is on. Four seconds covers the three-second check.
    w.network = NetworkReachability::ReachableViaLocalAreaNetwork;
    w.StepSeconds(4);
    EXPECT_TRUE(w.HasLine("[warning] [Madrigo] Network not reachable"));
    EXPECT_TRUE(w.HasLine("[warning] No available mediators found"));
    EXPECT_EQ(w.LinesWith({"[info] [Madrigo]", "[info] [InitializationStatus]"}).size(), 0u);
}

TEST(Madrigo, PauseReachesTheTrackerThenMediatorsThenAttributionsButNotAnalytics) {
    SdkTestWorld w;
    w.AddAttribution("A1");
    w.AddMediator("M1");
    w.AddAnalytics("N1");
    w.MakeMadrigo();
    w.Step();
    // Clears the creation and start calls so the exact comparison sees just what the pause causes.
    w.log.calls.clear();
    Engine::Application::NotifyPause(true);
    // A1 was registered before M1 but hears the pause after it, so the order comes from the kind.
    // N1 logs nothing.
    EXPECT_EQ(w.log.calls, (std::vector<std::string>{"pause M1 1", "pause A1 1"}));
    // The tracker is not a back-end and leaves no entry in the call log, so its part is seen
    // through the timestamp it stores.
    EXPECT_TRUE(Engine::StoredSettings::HasKey(AnalyticsHelper::LAST_APPLICATION_PAUSE_TIMESTAMP_KEY));
}

// A back-end that throws on a kept call is reported once; the others get every call and the SDK still starts.
TEST(Madrigo, ABackEndThatThrowsOnAKeptCallIsReportedOnceAndTheOthersGoOn) {
    SdkTestWorld w;
    // Redeclaring Initialize with a callback would hide the inherited overloads, hence the using
    // declaration.
    struct ThrowsOnKeptCalls : IAnalyticsWithInitializationCallback {
        using IAnalyticsWithInitializationCallback::Initialize;
        // Reports at once, so this back-end does not delay readiness and the failure stays
        // confined to forwarding.
        void Initialize(std::function<void()> done) override { done(); }
        void TrackDesignEvent(const std::string& e, float) override {
            // Throws for the launch events alone, so "Tutorial:Done" and later events would pass
            // through it.
            if (e == "GameLaunched" || e.rfind("Session:", 0) == 0) throw std::runtime_error("not today");
        }
    };
    BackendRegistry::AddAnalytics<ThrowsOnKeptCalls>("Broken.Forwarding");
    w.AddAnalytics("N1");
    w.network = NetworkReachability::NotReachable;
    Madrigo* m = w.MakeMadrigo();
    // Lets the launch queue its own two events while offline, ahead of the tutorial event.
    w.Step();
    m->TrackDesignEvent("Tutorial:Done", 1);

    w.network = NetworkReachability::ReachableViaLocalAreaNetwork;
    w.StepSeconds(3.1);
    // Two kept calls match the throwing condition, "GameLaunched" and "Session:1:Started", but one
    // warning is written for the back-end.
    EXPECT_EQ(w.CountLines("[warning] [Madrigo] Exception forwarding kept calls to Broken.Forwarding: not today"), 1);
    EXPECT_TRUE(w.log.Has("design GameLaunched 0"));
    EXPECT_TRUE(w.log.Has("design Session:1:Started 0"));
    EXPECT_TRUE(w.log.Has("design Tutorial:Done 1"));
    EXPECT_TRUE(m->IsInitialized());
    // Exactly one initialised event shows that the exception neither blocked completion nor made
    // it run twice.
    EXPECT_EQ(w.log.Starting("design Madrigo_Initialized ").size(), 1u);
}
