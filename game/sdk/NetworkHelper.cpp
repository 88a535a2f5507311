/*
 * Polls reachability with a one-shot timer that is scheduled again after each check until stopping
 * is requested.
 */
#include "game/sdk/NetworkHelper.h"

namespace TarvoGames {

NetworkHelper::~NetworkHelper() { SdkScheduler::Cancel(check_); }

void NetworkHelper::StartListening() {
    stopListeningRequested = false;
    if (!listening()) ScheduleCheck();
}

void NetworkHelper::ScheduleCheck() {
    check_ = SdkScheduler::After(REACHABILITY_CHECK_INTERVAL_IN_SECONDS, [this] {
        check_.reset();
        if (stopListeningRequested) return;
        Engine::NetworkReachability now = Engine::Reachability::internetReachability();
        if (now != lastReachabilityDetected) {
            lastReachabilityDetected = now;
            OnNetworkReachabilityChange.Raise(now);
        }
        // A listener may have called StopListening or StartListening during the raise; the second
        // has already scheduled the next check.
        if (!stopListeningRequested && !listening()) ScheduleCheck();
    });
}

}  // namespace TarvoGames
