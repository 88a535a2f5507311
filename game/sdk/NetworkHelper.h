#pragma once
#include "engine/platform/Reachability.h"
#include "game/sdk/Notification.h"
#include "game/sdk/SdkScheduler.h"

namespace TarvoGames {

// Watches the platform's reachability while the app is in the foreground: every 10 seconds it compares it with
// the last value seen and raises OnNetworkReachabilityChange on a difference. Main thread only.
class NetworkHelper {
public:
    static constexpr int REACHABILITY_CHECK_INTERVAL_IN_SECONDS = 10;

    NetworkHelper() = default;
    ~NetworkHelper();
    NetworkHelper(const NetworkHelper&) = delete;
    NetworkHelper& operator=(const NetworkHelper&) = delete;

    // Starts the check loop unless it runs already.
    void StartListening();
    // The loop ends at its next check, without comparing.
    void StopListening() { stopListeningRequested = true; }
    bool listening() const { return check_ && check_->pending(); }

    Notification<Engine::NetworkReachability> OnNetworkReachabilityChange;
    bool stopListeningRequested = false;
    Engine::NetworkReachability lastReachabilityDetected = Engine::NetworkReachability::NotReachable;

private:
    void ScheduleCheck();
    TaskHandle check_;
};

}  // namespace TarvoGames
