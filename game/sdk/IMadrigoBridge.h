/*
 * Declares the calls the game makes on the SDK: state and lifecycle, ads, consents and tracking.
 * Everything except the destructor is pure virtual, so an implementation has to provide each
 * operation. Ad calls return no result of a show or load; that arrives through the notifications
 * in Events.
 */
#pragma once
#include <string>

#include "engine/math/Color.h"
#include "game/sdk/SdkEnums.h"

namespace TarvoGames {

// What the SDK offers the game; Madrigo and its bridge both provide it.
class IMadrigoBridge {
public:
    virtual ~IMadrigoBridge() = default;

    virtual bool IsInitialized() const = 0;
    virtual void SetDebug(bool enabled) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void OnApplicationPause(bool pause) = 0;

    // The answer holds for the moment of the call only; with DevelopmentMediator it turns false as
    // soon as either kind of full-screen ad opens.
    virtual bool IsRewardedVideoAdAvailable(const std::string& placementId) = 0;
    virtual void ShowRewardedVideoAd(const std::string& placementId) = 0;
    virtual bool IsInterstitialAvailable(const std::string& placementId) = 0;
    // Overrides must match this name letter for letter; the corresponding operation of IMediator
    // is ShowInterstitial.
    virtual void ShowInsterstitial(const std::string& placementId) = 0;
    virtual void LoadBanner(BannerSize size, BannerPosition position, const std::string& placementId,
                            Engine::Color backgroundColor) = 0;
    // DevelopmentMediator ignores a show until the banner has loaded, so wait for onBannerAdLoaded
    // first.
    virtual void ShowBanner(const std::string& placementId) = 0;
    virtual void HideBanner(const std::string& placementId) = 0;
    virtual void DestroyBanner(const std::string& placementId) = 0;

    // The four consent setters have the same names and signatures in the analytics, attribution
    // and mediator interfaces; KeptCall.cpp finds them by these names as strings, so a rename has
    // to reach both.
    virtual void SetUserIsAboveRequiredAge(bool above) = 0;
    virtual void SetTermsAndConditionsAcceptance(bool accepted) = 0;
    virtual void SetAnalyticsTrackingConsentGranted(bool granted) = 0;
    virtual void SetTailoredAdsConsentGranted(bool granted) = 0;

    virtual void TrackInAppPurchaseEvent(const std::string& productId, const std::string& currencyCode,
                                         double unitPrice, const std::string& transactionId,
                                         const std::string& payload, bool isRestored) = 0;
    virtual void TrackResourceEvent(ResourceFlowType flowType, const std::string& currency, float amount,
                                    const std::string& itemType, const std::string& itemId) = 0;
    // The overloads differ in how many progression levels come between status and score, from one
    // to three.
    virtual void TrackProgressionEvent(ProgressionStatus status, const std::string& progression01, int score) = 0;
    virtual void TrackProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                       const std::string& progression02, int score) = 0;
    virtual void TrackProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                       const std::string& progression02, const std::string& progression03,
                                       int score) = 0;
    virtual void TrackErrorEvent(ErrorSeverity severity, const std::string& message) = 0;
    virtual void TrackDesignEvent(const std::string& eventName, float eventValue) = 0;
    virtual void TrackAdEvent(AdAction action, AdType type, const std::string& adNetwork,
                              const std::string& adPlacementId) = 0;
    // An attribution event without arguments (the session tracker's ad counts).
    virtual void TrackAttributionEvent(const std::string& eventName) = 0;
};

}  // namespace TarvoGames
