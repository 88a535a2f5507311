#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/sdk/Events.h"
#include "game/sdk/ICustomDimensions.h"
#include "game/sdk/IMadrigoBridge.h"
#include "game/sdk/SdkScheduler.h"
#include "game/sdk/TarvoBridge.h"

namespace TarvoGames {

// The maker's analytics, attribution and ads SDK as the game sees it: one component that survives scene loads,
// reached through Instance(). Its initialisation waits for the network; ad requests fail at once while offline;
// tracking calls are forwarded whatever the network does. Main thread only.
class Madrigo : public Engine::Behaviour, public IMadrigoBridge, public ICustomDimensions {
public:
    // Polling period while waiting for the network.
    static constexpr int REACHABILITY_WAIT_MS = 3000;

    Madrigo();
    ~Madrigo() override;

    // The registered instance; else the first one in the loaded scenes; else, with a warning, a new one on a new
    // scene object named "Madrigo".
    static Madrigo* Instance();

    // Whether the platform reports any internet reachability.
    bool IsNetworkReachable() const;

    bool IsInitialized() const override { return tarvoBridge->IsInitialized(); }
    void SetDebug(bool enabled) override;
    void ValidateIntegration() override { tarvoBridge->ValidateIntegration(); }

    // Offline these raise their failure notification with the placement id and do nothing else.
    void ShowRewardedVideoAd(const std::string& placementId) override;
    void ShowInsterstitial(const std::string& placementId) override;
    void LoadBanner(const std::string& placementId);
    void LoadBanner(const std::string& placementId, Engine::Color backgroundColor);
    void LoadBanner(const std::string& placementId, BannerPosition position);
    void LoadBanner(const std::string& placementId, BannerSize size);
    void LoadBanner(BannerSize size, BannerPosition position, const std::string& placementId,
                    Engine::Color backgroundColor) override;

    bool IsRewardedVideoAdAvailable(const std::string& placementId) override {
        return tarvoBridge->IsRewardedVideoAdAvailable(placementId);
    }
    bool IsInterstitialAvailable(const std::string& placementId) override {
        return tarvoBridge->IsInterstitialAvailable(placementId);
    }
    void ShowBanner(const std::string& placementId) override { tarvoBridge->ShowBanner(placementId); }
    void HideBanner(const std::string& placementId) override { tarvoBridge->HideBanner(placementId); }
    void DestroyBanner(const std::string& placementId) override { tarvoBridge->DestroyBanner(placementId); }

    void SetUserIsAboveRequiredAge(bool v) override { tarvoBridge->SetUserIsAboveRequiredAge(v); }
    void SetTermsAndConditionsAcceptance(bool v) override { tarvoBridge->SetTermsAndConditionsAcceptance(v); }
    void SetAnalyticsTrackingConsentGranted(bool v) override { tarvoBridge->SetAnalyticsTrackingConsentGranted(v); }
    void SetTailoredAdsConsentGranted(bool v) override { tarvoBridge->SetTailoredAdsConsentGranted(v); }

    void TrackInAppPurchaseEvent(const std::string& productId, const std::string& currencyCode, double unitPrice,
                                 const std::string& transactionId, const std::string& payload,
                                 bool isRestored) override {
        tarvoBridge->TrackInAppPurchaseEvent(productId, currencyCode, unitPrice, transactionId, payload, isRestored);
    }
    void TrackResourceEvent(ResourceFlowType flowType, const std::string& currency, float amount,
                            const std::string& itemType, const std::string& itemId) override {
        tarvoBridge->TrackResourceEvent(flowType, currency, amount, itemType, itemId);
    }
    // Fire and forget.
    void TrackProgressionEvent(ProgressionStatus status, const std::string& progression01, int score) override {
        tarvoBridge->TrackProgressionEvent(status, progression01, score);
    }
    void TrackProgressionEvent(ProgressionStatus status, const std::string& progression01,
                               const std::string& progression02, int score) override {
        tarvoBridge->TrackProgressionEvent(status, progression01, progression02, score);
    }
    void TrackProgressionEvent(ProgressionStatus status, const std::string& progression01,
                               const std::string& progression02, const std::string& progression03,
                               int score) override {
        tarvoBridge->TrackProgressionEvent(status, progression01, progression02, progression03, score);
    }
    void TrackErrorEvent(ErrorSeverity severity, const std::string& message) override {
        tarvoBridge->TrackErrorEvent(severity, message);
    }
    void TrackDesignEvent(const std::string& eventName, float eventValue) override {
        tarvoBridge->TrackDesignEvent(eventName, eventValue);
    }
    void TrackAdEvent(AdAction action, AdType type, const std::string& adNetwork,
                      const std::string& adPlacementId) override {
        tarvoBridge->TrackAdEvent(action, type, adNetwork, adPlacementId);
    }
    void TrackAttributionEvent(const std::string& eventName) override { tarvoBridge->TrackAttributionEvent(eventName); }
    void SetCustomDimension01(const std::string& d) override { tarvoBridge->SetCustomDimension01(d); }
    void SetCustomDimension02(const std::string& d) override { tarvoBridge->SetCustomDimension02(d); }
    void SetCustomDimension03(const std::string& d) override { tarvoBridge->SetCustomDimension03(d); }

    // Runs action now when the network is reachable; otherwise queues it (with a warning naming it) until the
    // network wait finds the network back.
    void CheckNetworkReachabilityBeforeAction(std::string actionName, std::function<void()> action);

    // Debug messages are written to the log (set in the editor).
    bool debugEnabled = true;

    // Declared before the bridge, which listens to it and so must go first.
    Events events;
    std::unique_ptr<TarvoBridge> tarvoBridge;
    std::deque<std::pair<std::string, std::function<void()>>> unreachableNetworkActionQueue;
    // The running network wait, if any.
    TaskHandle unreachableNetworkTaskDelay;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void WaitForReachability();
    bool registered() const { return _instance.get() == this; }
    int quitListener_ = 0;

    static inline Engine::Ref<Madrigo> _instance;
};

}  // namespace TarvoGames
