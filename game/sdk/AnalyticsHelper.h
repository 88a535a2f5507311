#pragma once
#include <cstdint>
#include <string>

#include "engine/platform/Reachability.h"
#include "game/sdk/NetworkHelper.h"
#include "game/sdk/SdkScheduler.h"

namespace TarvoGames {

class IMadrigoBridge;
class Events;

// The session and engagement tracker: turns the application's life (first launch, sessions, readiness,
// reachability, mute state, watched ads) into design and attribution events sent through the SDK, and keeps
// its counters and timestamps in the engine's stored settings. One per bridge; main thread only.
class AnalyticsHelper {
public:
    static constexpr const char* LIFETIME_REWARDED_VIDEO_ADS_WATCHED_KEY = "com.tarvogames.madrigo.lifetime_rw_watched";
    static constexpr const char* LIFETIME_INTERSTITIAL_ADS_WATCHED_KEY = "com.tarvogames.madrigo.lifetime_is_watched";
    static constexpr const char* FIRST_TIME_GAME_LAUNCH_KEY = "com.tarvogames.madrigo.first_time_game_launch";
    static constexpr const char* SESSION_NUMBER_KEY = "com.tarvogames.madrigo.session_number";
    static constexpr const char* LAST_APPLICATION_PAUSE_TIMESTAMP_KEY =
        "com.tarvogames.madrigo.last_application_pause_timestamp";
    static constexpr const char* LAST_APPLICATION_RESUME_TIMESTAMP_KEY =
        "com.tarvogames.madrigo.last_application_resume_timestamp";
    // The last moment the app was seen in the foreground, stored every HEARTBEAT_INTERVAL_IN_SECONDS of play: a
    // session that ended without a pause (a crash, a kill) is measured up to it.
    static constexpr const char* LAST_APPLICATION_HEARTBEAT_TIMESTAMP_KEY =
        "com.tarvogames.madrigo.last_application_heartbeat_timestamp";
    static constexpr int HEARTBEAT_INTERVAL_IN_SECONDS = 10;
    static constexpr int MAX_SESSION_COUNT = 100;
    static constexpr int OFFLINE_MINUTES_TO_ASSUME_NEW_SESSION = 10;

    // Unix seconds when the process began loading its first scene; 0 until BeforeSceneLoad ran.
    static inline int64_t beforeSceneLoadTimestampInSeconds = 0;
    // The start-up hook that runs before the first scene loads.
    static void BeforeSceneLoad();
    // The current Unix time in whole seconds, as decimal text.
    static std::string GetUtcNowInSeconds();

    // sdk receives the events; sdkEvents is the hub whose initialisation and ad notifications it hears. Both
    // outlive the tracker.
    AnalyticsHelper(IMadrigoBridge& sdk, Events& sdkEvents);
    ~AnalyticsHelper();
    AnalyticsHelper(const AnalyticsHelper&) = delete;
    AnalyticsHelper& operator=(const AnalyticsHelper&) = delete;

    // Hears the rewarded-video-rewarded and interstitial-show-succeeded notifications from now on.
    void SubscribeToAdEvents();
    // Runs OnMadrigoInitialized now when the SDK is ready, else when it becomes ready.
    void Start();
    // Every pause and resume, before the back-ends hear it. A stored timestamp that is not decimal text throws.
    void OnApplicationPause(bool pause);
    void OnRewardedVideoAdWatched(const std::string& placementId);
    void OnInterstitialAdWatched(const std::string& placementId);

    void OnMadrigoInitialized();
    void TrackSessionStarted();
    void TrackSessionEnded();
    void TrackNetworkReachability(Engine::NetworkReachability reachability);
    void TrackMuteStatus(bool muted);

    NetworkHelper networkHelper;

private:
    void CountAdWatched(const char* counterKey, const char* everySecondEvent);
    void ScheduleHeartbeat();
    IMadrigoBridge& sdk_;
    Events& sdkEvents_;
    int initializedListener_ = 0, rewardedListener_ = 0, interstitialListener_ = 0;
    int reachabilityListener_ = 0, muteListener_ = 0;
    bool readyHeard_ = false;
    TaskHandle heartbeat_;
    // Made once: a change heard during play reports without building its name.
    const std::string reachableEvent_ = "NetworkReachability:Reachable";
    const std::string notReachableEvent_ = "NetworkReachability:NotReachable";
    const std::string mutedEvent_ = "Audio:Muted";
    const std::string unmutedEvent_ = "Audio:Unmuted";
};

}  // namespace TarvoGames
