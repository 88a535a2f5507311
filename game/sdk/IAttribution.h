#pragma once
#include <functional>
#include <string>

namespace TarvoGames {

// An attribution back-end: install and engagement events for the attribution service. Main thread calls.
class IAttribution {
public:
    virtual ~IAttribution() = default;
    virtual void Initialize() = 0;
    virtual void OnApplicationPause(bool /*pause*/) {}
    virtual void ValidateIntegration() {}
    virtual void SetUserIsAboveRequiredAge(bool /*above*/) {}
    virtual void SetTermsAndConditionsAcceptance(bool /*accepted*/) {}
    virtual void SetAnalyticsTrackingConsentGranted(bool /*granted*/) {}
    virtual void SetTailoredAdsConsentGranted(bool /*granted*/) {}
    // An attribution event without arguments.
    virtual void TrackEvent(const std::string& /*eventName*/) {}
};

// An attribution back-end that reports when it is ready: it calls onInitialized once, from any thread.
class IAttributionWithInitializationCallback : public IAttribution {
public:
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    void Initialize() final { Initialize(std::function<void()>{}); }
};

}  // namespace TarvoGames
