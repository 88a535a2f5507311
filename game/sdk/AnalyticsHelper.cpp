/*
 * Reports sessions, readiness, network and mute state and watched ads to the SDK, with its memory
 * between runs in the stored settings. OnApplicationPause drives the sessions: a pause stamps the
 * time, and a resume compares that stamp with the clock to decide whether a new session begins.
 * Start waits for the SDK to be ready and then begins the network and mute reports, while
 * SubscribeToAdEvents feeds the ad counters. BeforeSceneLoad has to run before the SDK is ready,
 * since the reported waiting time is measured from its stamp.
 */
#include "game/sdk/AnalyticsHelper.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/platform/DeviceMute.h"
#include "engine/platform/StoredSettings.h"
#include "game/sdk/Events.h"
#include "game/sdk/IMadrigoBridge.h"
#include "game/sdk/SdkClock.h"

namespace TarvoGames {

using Engine::StoredSettings;

namespace {
// A stored timestamp, or fallback when the key holds none.
int64_t ReadTimestamp(const char* key, int64_t fallback) {
    if (!StoredSettings::HasKey(key)) return fallback;
    std::string text = StoredSettings::GetString(key, std::to_string(fallback));
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end must be checked too:
    // "123abc" parses as 123 but is refused here.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw std::runtime_error("stored setting " + std::string(key) + ": '" + text +
                                 "' is not a decimal Unix time");
    return value;
}
}  // namespace

void AnalyticsHelper::BeforeSceneLoad() {
    // The first call wins; a later one leaves the stamp alone.
    if (beforeSceneLoadTimestampInSeconds == 0) beforeSceneLoadTimestampInSeconds = SdkClock::UtcNowSeconds();
}

std::string AnalyticsHelper::GetUtcNowInSeconds() { return std::to_string(SdkClock::UtcNowSeconds()); }

AnalyticsHelper::AnalyticsHelper(IMadrigoBridge& sdk, Events& sdkEvents) : sdk_(sdk), sdkEvents_(sdkEvents) {}

// The listeners and the heartbeat task capture this, so they are taken back before the object
// goes.
AnalyticsHelper::~AnalyticsHelper() {
    SdkScheduler::Cancel(heartbeat_);
    sdkEvents_.onInitialized.Remove(initializedListener_);
    sdkEvents_.onRewardedVideoAdRewarded.Remove(rewardedListener_);
    sdkEvents_.onInterstitialAdShowSucceeded.Remove(interstitialListener_);
    networkHelper.OnNetworkReachabilityChange.Remove(reachabilityListener_);
    if (muteListener_) Engine::DeviceMute::RemoveListener(muteListener_);
}

void AnalyticsHelper::SubscribeToAdEvents() {
    if (rewardedListener_) return;
    rewardedListener_ = sdkEvents_.onRewardedVideoAdRewarded.Add(
        [this](const VideoAdReward& reward) { OnRewardedVideoAdWatched(reward.placementId); });
    interstitialListener_ = sdkEvents_.onInterstitialAdShowSucceeded.Add(
        [this](const std::string& placementId) { OnInterstitialAdWatched(placementId); });
}

// Covers both orders: an SDK that is ready already is handled at once, otherwise the listener does
// it later. readyHeard_ keeps a second notification from reporting or subscribing again.
void AnalyticsHelper::Start() {
    if (sdk_.IsInitialized()) {
        OnMadrigoInitialized();
        return;
    }
    if (!initializedListener_) initializedListener_ = sdkEvents_.onInitialized.Add([this] { OnMadrigoInitialized(); });
}

void AnalyticsHelper::OnMadrigoInitialized() {
    if (readyHeard_) return;
    readyHeard_ = true;
    // Loading at 1000 and ready at 1004 reports 4. A clock set back in between would give a
    // negative wait, which becomes 0.
    int64_t waited = std::max<int64_t>(0, SdkClock::UtcNowSeconds() - beforeSceneLoadTimestampInSeconds);
    sdk_.TrackDesignEvent("Madrigo_Initialized", static_cast<float>(waited));

    // The present state is reported first, then the changes, so the events begin with a known
    // state.
    TrackNetworkReachability(Engine::Reachability::internetReachability());
    reachabilityListener_ = networkHelper.OnNetworkReachabilityChange.Add(
        [this](Engine::NetworkReachability r) { TrackNetworkReachability(r); });

    TrackMuteStatus(Engine::DeviceMute::IsMuted());
    muteListener_ = Engine::DeviceMute::AddListener([this](bool muted) { TrackMuteStatus(muted); });
}

void AnalyticsHelper::OnApplicationPause(bool pause) {
    if (pause) {
        SdkScheduler::Cancel(heartbeat_);
        StoredSettings::SetString(LAST_APPLICATION_PAUSE_TIMESTAMP_KEY, GetUtcNowInSeconds());
        // Saved at once, because the system may end a paused app without any further call.
        StoredSettings::Save();
        networkHelper.StopListening();
    } else {
        // Must come before the new resume stamp is stored: TrackSessionEnded measures the previous
        // session from the old one.
        TrackSessionStarted();
        networkHelper.StartListening();
        StoredSettings::SetString(LAST_APPLICATION_RESUME_TIMESTAMP_KEY, GetUtcNowInSeconds());
        StoredSettings::Save();
        ScheduleHeartbeat();
    }
}

void AnalyticsHelper::ScheduleHeartbeat() {
    // Cancelling first keeps a single chain of heartbeats, however often the app resumes. Each
    // beat stores the time and schedules the next.
    SdkScheduler::Cancel(heartbeat_);
    heartbeat_ = SdkScheduler::After(HEARTBEAT_INTERVAL_IN_SECONDS, [this] {
        heartbeat_.reset();
        StoredSettings::SetString(LAST_APPLICATION_HEARTBEAT_TIMESTAMP_KEY, GetUtcNowInSeconds());
        ScheduleHeartbeat();
    });
}

// Every report below is sent before the counter that causes it is stored: a process killed in between then
// repeats a report at worst, and never leaves a counter that moved without its report.
void AnalyticsHelper::TrackSessionStarted() {
    if (StoredSettings::GetInt(FIRST_TIME_GAME_LAUNCH_KEY, 0) == 0) {
        sdk_.TrackDesignEvent("GameLaunched", 0);
        StoredSettings::SetInt(FIRST_TIME_GAME_LAUNCH_KEY, 1);
        StoredSettings::Save();
    }

    // Without a stored pause this is the first session ever, 0 minutes offline. With one, only a return after
    // more than the limit starts a new session; a quick one (the same second included, or with the clock set
    // back) continues the last.
    float minutes = 0;
    if (StoredSettings::HasKey(LAST_APPLICATION_PAUSE_TIMESTAMP_KEY)) {
        int64_t now = SdkClock::UtcNowSeconds();
        int64_t pausedAt = ReadTimestamp(LAST_APPLICATION_PAUSE_TIMESTAMP_KEY, now);
        minutes = static_cast<float>(now - pausedAt) / 60.0f;
        // The limit itself still continues the session: paused at 1000 and back at 1600 is exactly
        // 10 minutes and returns here, while 1601 goes on to a new session.
        if (!(minutes > OFFLINE_MINUTES_TO_ASSUME_NEW_SESSION)) return;
        // Called before the number is raised, so that the played time is reported under the
        // session that ended.
        TrackSessionEnded();
    }

    int n = StoredSettings::GetInt(SESSION_NUMBER_KEY, 0) + 1;
    // Sessions 1 to 99 are reported; from 100 on only the stored number keeps rising.
    if (n < MAX_SESSION_COUNT) sdk_.TrackDesignEvent("Session:" + std::to_string(n) + ":Started", minutes);
    StoredSettings::SetInt(SESSION_NUMBER_KEY, n);
    StoredSettings::Save();
}

// Reports the seconds between the last resume and the last pause: 1000 to 1300 gives 300. After a
// crash the pause stamp is older than the resume: resumed at 2000, paused at 1300 and last
// heartbeat at 2040 gives 40. A heartbeat left from before that resume would give a negative time,
// which is reported as 0.
void AnalyticsHelper::TrackSessionEnded() {
    int64_t now = SdkClock::UtcNowSeconds();
    int64_t resumedAt = ReadTimestamp(LAST_APPLICATION_RESUME_TIMESTAMP_KEY, now);
    int64_t endedAt = ReadTimestamp(LAST_APPLICATION_PAUSE_TIMESTAMP_KEY, now);
    if (endedAt < resumedAt) {
        // The app ended without a pause (a crash or a kill): the session lasted until its last heartbeat, if
        // it lived to store one.
        endedAt = ReadTimestamp(LAST_APPLICATION_HEARTBEAT_TIMESTAMP_KEY, resumedAt);
    }
    int n = StoredSettings::GetInt(SESSION_NUMBER_KEY, 0);
    if (n < MAX_SESSION_COUNT)
        sdk_.TrackDesignEvent("Session:" + std::to_string(n) + ":Played",
                              static_cast<float>(std::max<int64_t>(0, endedAt - resumedAt)));
}

void AnalyticsHelper::TrackNetworkReachability(Engine::NetworkReachability r) {
    switch (r) {
        case Engine::NetworkReachability::NotReachable:
            sdk_.TrackDesignEvent(notReachableEvent_, 0);
            break;
        // Mobile data and local network share one event: the report tells whether there is a
        // connection, not which kind.
        case Engine::NetworkReachability::ReachableViaCarrierDataNetwork:
        case Engine::NetworkReachability::ReachableViaLocalAreaNetwork:
            sdk_.TrackDesignEvent(reachableEvent_, 0);
            break;
    }
}

void AnalyticsHelper::TrackMuteStatus(bool muted) {
    sdk_.TrackDesignEvent(muted ? mutedEvent_ : unmutedEvent_, 0);
}

void AnalyticsHelper::OnRewardedVideoAdWatched(const std::string& /*placementId*/) {
    CountAdWatched(LIFETIME_REWARDED_VIDEO_ADS_WATCHED_KEY, "count_2rv_watched");
}

void AnalyticsHelper::OnInterstitialAdWatched(const std::string& /*placementId*/) {
    CountAdWatched(LIFETIME_INTERSTITIAL_ADS_WATCHED_KEY, "count_2is_watched");
}

// Both kinds of ad send the common event each time, but keep separate counters for the event sent
// on every second ad. A stored count of 3 becomes 4 and sends it; a stored 4 becomes 5 and does
// not.
void AnalyticsHelper::CountAdWatched(const char* counterKey, const char* everySecondEvent) {
    sdk_.TrackAttributionEvent("count_rv-is_watched");
    sdk_.TrackDesignEvent("count_rv-is_watched", 0);
    int count = StoredSettings::GetInt(counterKey, 0) + 1;
    if (count >= 1 && count % 2 == 0) {
        sdk_.TrackAttributionEvent(everySecondEvent);
        sdk_.TrackDesignEvent(everySecondEvent, 0);
    }
    StoredSettings::SetInt(counterKey, count);
    StoredSettings::Save();
}

}  // namespace TarvoGames
