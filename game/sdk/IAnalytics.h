#pragma once
#include <functional>
#include <string>

#include "game/sdk/SdkEnums.h"

namespace TarvoGames {

// An analytics back-end. The bridge creates one with its parameterless factory and calls these on the main
// thread; operations a back-end does not need keep their empty defaults.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void OnApplicationPause(bool /*pause*/) {}
    virtual void ValidateIntegration() {}
    virtual void SetUserIsAboveRequiredAge(bool /*above*/) {}
    virtual void SetTermsAndConditionsAcceptance(bool /*accepted*/) {}
    virtual void SetAnalyticsTrackingConsentGranted(bool /*granted*/) {}
    virtual void SetTailoredAdsConsentGranted(bool /*granted*/) {}
    // unitPrice in the currency's units.
    virtual void TrackInAppPurchaseEvent(const std::string& /*productId*/, const std::string& /*currencyCode*/,
                                         double /*unitPrice*/, const std::string& /*transactionId*/,
                                         const std::string& /*payload*/, bool /*isRestored*/) {}
    virtual void TrackResourceEvent(ResourceFlowType /*flowType*/, const std::string& /*currency*/, float /*amount*/,
                                    const std::string& /*itemType*/, const std::string& /*itemId*/) {}
    virtual void TrackProgressionEvent(ProgressionStatus /*status*/, const std::string& /*progression01*/,
                                       int /*score*/) {}
    virtual void TrackProgressionEvent(ProgressionStatus /*status*/, const std::string& /*progression01*/,
                                       const std::string& /*progression02*/, int /*score*/) {}
    virtual void TrackProgressionEvent(ProgressionStatus /*status*/, const std::string& /*progression01*/,
                                       const std::string& /*progression02*/, const std::string& /*progression03*/,
                                       int /*score*/) {}
    virtual void TrackErrorEvent(ErrorSeverity /*severity*/, const std::string& /*message*/) {}
    virtual void TrackDesignEvent(const std::string& /*eventName*/, float /*eventValue*/) {}
    virtual void TrackAdEvent(AdAction /*action*/, AdType /*type*/, const std::string& /*adNetwork*/,
                              const std::string& /*adPlacementId*/) {}
};

// An analytics back-end that reports when it is ready: it calls onInitialized once, from any thread.
class IAnalyticsWithInitializationCallback : public IAnalytics {
public:
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    void Initialize() final { Initialize(std::function<void()>{}); }
};

}  // namespace TarvoGames
