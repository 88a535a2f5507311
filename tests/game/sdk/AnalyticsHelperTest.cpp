// Sessions, readiness, reachability, mute state and watched ads, seen through what reaches the back-ends.
#include "game/sdk/AnalyticsHelper.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "tests/game/sdk/SdkTestWorld.h"
#include "tests/support/AllocationCounter.h"

using namespace SdkTesting;
using Engine::Application;
using Engine::NetworkReachability;
using Engine::StoredSettings;

namespace {

// An SDK with one recording analytics back-end and one recording attribution back-end, launched (its first
// frame has run, so the launch counted as the first resume).
struct Launched : SdkTestWorld {
    // The back-ends are added before MakeMadrigo, so the launch's own events are already in the
    // log when a test begins. Tests that look only at later calls clear log.calls first.
    Launched() {
        AddAttribution("A1");
        AddAnalytics("N1");
        madrigo = MakeMadrigo();
        Step();
    }
    std::vector<std::string> SessionEvents() const {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start, so this is a prefix test. The calls
        // keep the order in which they were made, and the tests rely on that when they index the
        // result.
        for (auto& c : log.calls)
            if (c.rfind("design Session:", 0) == 0 || c.rfind("design GameLaunched", 0) == 0) out.push_back(c);
        return out;
    }
    // Pauses, spends the given time away (nothing runs), and resumes.
    void AwayFor(double seconds) {
        // No frame is stepped between the two notifications, so the heartbeat and the reachability
        // check cannot run in the gap. A negative number of seconds sets the clock back.
        Application::NotifyPause(true);
        clock.Advance(seconds);
        Application::NotifyPause(false);
    }
    Madrigo* madrigo = nullptr;
};

}  // namespace

TEST(AnalyticsHelper, TheFirstLaunchSendsGameLaunchedAndStartsSessionOneWithNoPlayedEvent) {
    Launched w;
    EXPECT_EQ(w.SessionEvents(), (std::vector<std::string>{"design GameLaunched 0", "design Session:1:Started 0"}));
    EXPECT_EQ(StoredSettings::GetInt(AnalyticsHelper::FIRST_TIME_GAME_LAUNCH_KEY), 1);
    EXPECT_EQ(StoredSettings::GetInt(AnalyticsHelper::SESSION_NUMBER_KEY), 1);
    // The launch counts as a resume, so its time is stored too, as the decimal text of a whole
    // second.
    EXPECT_EQ(StoredSettings::GetString(AnalyticsHelper::LAST_APPLICATION_RESUME_TIMESTAMP_KEY),
              std::to_string(static_cast<int64_t>(w.clock.base)));
}

TEST(AnalyticsHelper, AReturnWithinTenMinutesContinuesTheSessionAndOneAfterElevenStartsTheNext) {
    Launched w;
    w.clock.Advance(90);  // played for a minute and a half
    w.AwayFor(5 * 60);
    EXPECT_EQ(w.SessionEvents().size(), 2u) << "a 5 minute break is the same session";

    w.clock.Advance(30);  // played half a minute more
    // In seconds from the launch, pauses fall at 90 and 420 and resumes at 390 and 1080. The
    // second gap of 660 is over ten minutes, so session 1 closes with 420 - 390 = 30 played and
    // session 2 opens.
    w.AwayFor(11 * 60);
    auto events = w.SessionEvents();
    ASSERT_EQ(events.size(), 4u);
    // Played runs from the last resume (after the 5 minute break) to the last pause.
    EXPECT_EQ(events[2], "design Session:1:Played 30");
    ASSERT_EQ(events[3].rfind("design Session:2:Started ", 0), 0u);
    // The number after the last space is the time away in minutes: 660 / 60 = 11.
    EXPECT_NEAR(std::stod(events[3].substr(events[3].rfind(' '))), 11.0, 0.05);
    EXPECT_EQ(StoredSettings::GetInt(AnalyticsHelper::SESSION_NUMBER_KEY), 2);
    EXPECT_EQ(w.log.Count("design GameLaunched 0"), 1);
}

TEST(AnalyticsHelper, FromSessionHundredOnNoSessionEventIsSentButTheNumberKeepsGrowing) {
    Launched w;
    // Starting from 98, the three returns open sessions 99, 100 and 101. The first closes 98 and
    // starts 99, the second still reports 99 as played but not the start of 100, and the third
    // sends nothing.
    StoredSettings::SetInt(AnalyticsHelper::SESSION_NUMBER_KEY, 98);
    for (int i = 0; i < 3; ++i) w.AwayFor(11 * 60);
    auto events = w.SessionEvents();
    std::vector<std::string> names;
    // Cuts off the value after the last space, so only the names and their order are compared.
    for (auto& e : events) names.push_back(e.substr(0, e.rfind(' ')));
    EXPECT_EQ(names, (std::vector<std::string>{"design GameLaunched", "design Session:1:Started", "design Session:98:Played",
                                               "design Session:99:Started", "design Session:99:Played"}));
    EXPECT_EQ(StoredSettings::GetInt(AnalyticsHelper::SESSION_NUMBER_KEY), 101);
}

TEST(AnalyticsHelper, AClockSetBackIsAResumeWithinTheSession) {
    Launched w;
    // The time away comes out as minus 3600 seconds, which is not more than ten minutes, so the
    // two launch events stay the only ones.
    w.AwayFor(-3600);
    EXPECT_EQ(w.SessionEvents().size(), 2u);
}

TEST(AnalyticsHelper, AStoredTimestampThatIsNotDecimalIsReportedByThePauseHandler) {
    Launched w;
    Application::NotifyPause(true);
    // The bad text has to go in after the pause, which stores a timestamp of its own under this
    // key, and before the resume, which reads it.
    StoredSettings::SetString(AnalyticsHelper::LAST_APPLICATION_PAUSE_TIMESTAMP_KEY, "yesterday");
    w.clock.Advance(60);
    Application::NotifyPause(false);
    auto errors = w.LinesWith({"[error]"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("OnApplicationPause"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("last_application_pause_timestamp: 'yesterday'"), std::string::npos) << errors[0];
}

TEST(AnalyticsHelper, ReadinessReportsTheWaitSinceStartTheNetworkAndTheMuteState) {
    SdkTestWorld w;
    // Set before MakeMadrigo, because the wait is measured and reported while Madrigo is being
    // made: base - (base - 7) gives the 7 expected below. No frame is stepped in this test.
    AnalyticsHelper::beforeSceneLoadTimestampInSeconds = static_cast<int64_t>(w.clock.base) - 7;
    w.AddAnalytics("N1");
    Engine::DeviceMute::Set(true);
    w.MakeMadrigo();
    auto calls = w.log.Starting("design ");
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"design Madrigo_Initialized 7", "design NetworkReachability:Reachable 0",
                                        "design Audio:Muted 0"}));
    // The change is reported from within this call, as no frame runs before the check below.
    Engine::DeviceMute::Set(false);
    EXPECT_EQ(w.log.calls.back(), "design Audio:Unmuted 0");
}

TEST(AnalyticsHelper, RewardedAdsOneToFourCountEachAndEverySecond) {
    Launched w;
    w.log.calls.clear();
    for (int i = 1; i <= 4; ++i)
        w.madrigo->events.onRewardedVideoAdRewarded.Raise(VideoAdReward{"rv", "coins", 10});
    // Each ad sends the single count, and the lifetime totals 2 and 4 add the count for two. That
    // makes six reports, each going to attribution first and to the design events second.
    EXPECT_EQ(w.log.calls, (std::vector<std::string>{
                               "attribution count_rv-is_watched", "design count_rv-is_watched 0",
                               "attribution count_rv-is_watched", "design count_rv-is_watched 0",
                               "attribution count_2rv_watched", "design count_2rv_watched 0",
                               "attribution count_rv-is_watched", "design count_rv-is_watched 0",
                               "attribution count_rv-is_watched", "design count_rv-is_watched 0",
                               "attribution count_2rv_watched", "design count_2rv_watched 0"}));
    EXPECT_EQ(StoredSettings::GetInt(AnalyticsHelper::LIFETIME_REWARDED_VIDEO_ADS_WATCHED_KEY), 4);
}

TEST(AnalyticsHelper, InterstitialsCountApartFromRewardedAdsOverTheAppsLifetime) {
    Launched w;
    StoredSettings::SetInt(AnalyticsHelper::LIFETIME_INTERSTITIAL_ADS_WATCHED_KEY, 1);  // one in an earlier run
    w.madrigo->events.onRewardedVideoAdRewarded.Raise(VideoAdReward{"rv", "coins", 10});
    w.madrigo->events.onInterstitialAdShowSucceeded.Raise("is");
    // Both kinds of ad share this event, so one of each makes 2. Their lifetime totals are
    // separate: the interstitial goes from 1 to 2 and reports a pair, while the rewarded ad only
    // reaches 1.
    EXPECT_EQ(w.log.Count("design count_rv-is_watched 0"), 2);
    EXPECT_EQ(w.log.Count("attribution count_2is_watched"), 1);
    EXPECT_EQ(w.log.Count("attribution count_2rv_watched"), 0);
}

TEST(AnalyticsHelper, ANetworkLostInTheForegroundIsReportedWithinTenSecondsButNotWhilePaused) {
    Launched w;
    w.StepSeconds(10.1);  // the first check finds the network (the helper starts from "not reachable")
    w.log.calls.clear();

    w.network = NetworkReachability::NotReachable;
    // Just over the ten seconds between checks, so a single check falls into this stretch.
    w.StepSeconds(10.1);
    EXPECT_EQ(w.log.Starting("design NetworkReachability"),
              std::vector<std::string>{"design NetworkReachability:NotReachable 0"});

    Application::NotifyPause(true);
    w.network = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Long enough for three checks in the foreground. The regained network is reported only by the
    // check after the resume, which brings the total to two.
    w.StepSeconds(30);
    EXPECT_EQ(w.log.Starting("design NetworkReachability").size(), 1u) << "nothing while paused";

    Application::NotifyPause(false);
    w.StepSeconds(10.1);
    EXPECT_EQ(w.log.Starting("design NetworkReachability").back(), "design NetworkReachability:Reachable 0");
    EXPECT_EQ(w.log.Starting("design NetworkReachability").size(), 2u);
}

TEST(AnalyticsHelper, ReachabilityValuesMapToTheirEvents) {
    struct Case {
        NetworkReachability value;
        const char* event;
    };
    for (Case c : {Case{NetworkReachability::NotReachable, "design NetworkReachability:NotReachable 0"},
                   Case{NetworkReachability::ReachableViaCarrierDataNetwork, "design NetworkReachability:Reachable 0"},
                   Case{NetworkReachability::ReachableViaLocalAreaNetwork, "design NetworkReachability:Reachable 0"}}) {
        Launched w;
        w.log.calls.clear();
        // Calling the method directly leaves out the timed check. It reports whatever value it is
        // given, even the "not reachable" the helper starts from; leaving out unchanged values is
        // the job of the check.
        w.madrigo->tarvoBridge->analyticsHelper.TrackNetworkReachability(c.value);
        EXPECT_EQ(w.log.calls, std::vector<std::string>{c.event});
    }
}

TEST(AnalyticsHelper, QuittingInTheForegroundCountsAsThePauseThatEndsTheSession) {
    Launched w;
    w.clock.Advance(40);
    // No pause is notified here, yet quitting stores the pause time, 40 seconds after the launch,
    // and tells the attribution back-end about a pause.
    Application::NotifyQuitting();
    EXPECT_EQ(StoredSettings::GetString(AnalyticsHelper::LAST_APPLICATION_PAUSE_TIMESTAMP_KEY),
              std::to_string(static_cast<int64_t>(w.clock.base) + 40));
    EXPECT_TRUE(w.log.Has("pause A1 1"));
}

TEST(AnalyticsHelper, AReturnCountsAsANewSessionOnlyAfterMoreThanTenMinutesAwayEvenWithinTheSameSecond) {
    struct Case {
        double away;
        bool newSession;
    };
    // Exactly 600 seconds still continues the session, and 601 is the first whole second that
    // starts a new one.
    for (Case c : {Case{0, false}, Case{1, false}, Case{10 * 60, false}, Case{10 * 60 + 1, true}}) {
        SCOPED_TRACE("away " + std::to_string(c.away) + " s");
        Launched w;
        w.AwayFor(c.away);
        // Follows the first return with no time in between. With 601 seconds each return opens a
        // session, taking the number from 1 to 3; with 0 all four notifications share one second
        // and it stays at 1.
        w.AwayFor(c.away);
        EXPECT_EQ(w.log.Has("design Session:2:Started " + Number(c.away / 60.0)), c.newSession);
        EXPECT_EQ(StoredSettings::GetInt(AnalyticsHelper::SESSION_NUMBER_KEY), c.newSession ? 3 : 1);
    }
}

// The app was killed in play: no pause after the last resume. The next launch measures the session up to the
// last heartbeat, and never below zero.
TEST(AnalyticsHelper, ASessionThatEndedWithoutAPauseLastsUntilItsLastHeartbeat) {
    struct Case {
        double played;
        double reported;
    };
    // Heartbeats come every ten seconds, so 25 seconds of play has its last one at 20. With 5
    // seconds there is none yet, and the stored pause lies before the last resume, so the length
    // is held at 0.
    for (Case c : {Case{25, 20}, Case{5, 0}}) {
        SCOPED_TRACE("played " + std::to_string(c.played) + " s");
        Launched w;
        w.AwayFor(60);  // a pause is stored, and the session goes on
        w.StepSeconds(c.played);
        w.clock.Advance(11 * 60);  // killed; the next launch comes 11 minutes later
        // Plays the part of the next launch. Since no pause was notified after play, the stored
        // pause is still the one from before the last resume.
        w.madrigo->tarvoBridge->analyticsHelper.TrackSessionStarted();
        auto played = w.log.Starting("design Session:1:Played ");
        ASSERT_EQ(played.size(), 1u);
        EXPECT_NEAR(std::stod(played[0].substr(played[0].rfind(' '))), c.reported, 1.0);
        EXPECT_EQ(w.log.Starting("design Session:2:Started ").size(), 1u);
    }
}

// Ten seconds into play the heartbeat stores its time and the reachability check runs, both setting
// themselves again: a frame of play that allocates nothing, from the first time on.
TEST(AnalyticsHelper, TheHeartbeatStoresItsTimeAndSetsItselfAgainWithoutAllocating) {
    // A count of zero proves nothing unless allocations are really being counted, so the counter
    // is required first.
    Engine::AllocationCounter::RequireInstalled("game_sdk_tests");
    Launched w;
    w.network = NetworkReachability::NotReachable;  // the check then finds the first value it knew: no report
    // Stops just short of the first beat, so that the first measured stretch contains it. The
    // missing key confirms that no beat has run.
    w.StepSeconds(9.9);
    ASSERT_FALSE(StoredSettings::HasKey(AnalyticsHelper::LAST_APPLICATION_HEARTBEAT_TIMESTAMP_KEY));
    long long allocations = 0;
    for (int beat = 0; beat < 2; ++beat) {
        Engine::AllocationScope scope;
        w.StepSeconds(10);
        // Read before the expectation below, whose strings may allocate on their own account.
        allocations += scope.allocations();
        EXPECT_EQ(StoredSettings::GetString(AnalyticsHelper::LAST_APPLICATION_HEARTBEAT_TIMESTAMP_KEY),
                  std::to_string(static_cast<int64_t>(w.clock.base) + 10 * (beat + 1)));
    }
    EXPECT_EQ(allocations, 0);
}
