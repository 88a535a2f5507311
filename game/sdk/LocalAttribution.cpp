/*
 * Feeds attribution events into the shared outbox as rows without a value; initialising only has
 * to reach the outbox and report back.
 */
#include "game/sdk/LocalAttribution.h"

#include "game/sdk/AnalyticsOutbox.h"
#include "game/sdk/BackendRegistry.h"

namespace TarvoGames {

void LocalAttribution::Register() { BackendRegistry::AddAttribution<LocalAttribution>(TypeName); }

void LocalAttribution::Initialize(std::function<void()> onInitialized) {
    AnalyticsOutbox::Shared();
    // Calling an empty std::function would throw, so the callback is tested first.
    if (onInitialized) onInitialized();
}

void LocalAttribution::TrackEvent(const std::string& eventName) {
    AnalyticsOutbox::Shared().Add("attribution", eventName, std::nullopt);
}

}  // namespace TarvoGames
