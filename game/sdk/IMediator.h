#pragma once
#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "game/sdk/SdkEnums.h"

namespace TarvoGames {

class Events;

// An ad-mediation back-end: loads and shows ads and raises their notifications on the SDK's event hub.
// Main thread calls.
class IMediator {
public:
    virtual ~IMediator() = default;
    // The hub to raise ad notifications on; set by the bridge before Initialize, valid while the bridge lives.
    virtual void SetEvents(Events* /*events*/) {}
    virtual void Initialize() = 0;
    virtual void OnApplicationPause(bool /*pause*/) {}
    virtual void ValidateIntegration() {}
    virtual void SetUserIsAboveRequiredAge(bool /*above*/) {}
    virtual void SetTermsAndConditionsAcceptance(bool /*accepted*/) {}
    virtual void SetAnalyticsTrackingConsentGranted(bool /*granted*/) {}
    virtual void SetTailoredAdsConsentGranted(bool /*granted*/) {}

    virtual bool IsRewardedVideoAdAvailable(const std::string& /*placementId*/) { return false; }
    virtual void ShowRewardedVideoAd(const std::string& /*placementId*/) {}
    virtual bool IsInterstitialAvailable(const std::string& /*placementId*/) { return false; }
    virtual void ShowInterstitial(const std::string& /*placementId*/) {}
    virtual void LoadBanner(BannerSize /*size*/, BannerPosition /*position*/, const std::string& /*placementId*/,
                            Engine::Color /*backgroundColor*/) {}
    virtual void ShowBanner(const std::string& /*placementId*/) {}
    virtual void HideBanner(const std::string& /*placementId*/) {}
    virtual void DestroyBanner(const std::string& /*placementId*/) {}
};

// A mediator that reports when it is ready: it calls onInitialized once, from any thread.
class IMediatorWithInitializationCallback : public IMediator {
public:
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    void Initialize() final { Initialize(std::function<void()>{}); }
};

}  // namespace TarvoGames
