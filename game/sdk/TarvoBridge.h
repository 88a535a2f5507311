#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/sdk/AnalyticsHelper.h"
#include "game/sdk/AnalyticsOutbox.h"
#include "game/sdk/IAnalytics.h"
#include "game/sdk/IAttribution.h"
#include "game/sdk/ICustomDimensions.h"
#include "game/sdk/IMadrigoBridge.h"
#include "game/sdk/IMediator.h"
#include "game/sdk/InitializationStatus.h"
#include "game/sdk/KeptCall.h"
#include "game/sdk/SdkScheduler.h"

namespace TarvoGames {

class Events;

// The back-ends of one kind: absent until they are instantiated (and for good when the build has none).
// Tracking calls made before then wait in the outbox's pending table, so that they outlive the process.
template <typename Interface>
struct BackendList {
    std::optional<std::vector<std::unique_ptr<Interface>>> list;
    std::vector<std::string> typeNames;  // parallel to list
    bool instantiated = false;
};

// Dispatches the SDK's calls to its back-ends: creates one instance of every registered back-end type,
// initialises them, and fans every call out to the back-ends of the matching kind in list order. Main thread.
class TarvoBridge : public IMadrigoBridge, public ICustomDimensions {
public:
    // Tracking calls kept per kind before its back-ends exist.
    static constexpr int MAX_EARLY_CALLS = AnalyticsOutbox::MAX_PENDING_CALLS;

    // sdkEvents is the SDK's event hub (the mediators raise on it); it outlives the bridge.
    explicit TarvoBridge(Events& sdkEvents);
    ~TarvoBridge() override;
    TarvoBridge(const TarvoBridge&) = delete;
    TarvoBridge& operator=(const TarvoBridge&) = delete;

    // Creates and starts the back-ends; runs once, later calls do nothing.
    void Initialize();

    bool IsInitialized() const override { return initializationStatus.IsInitialized(); }
    void SetDebug(bool enabled) override;
    void ValidateIntegration() override;
    void OnApplicationPause(bool pause) override;

    bool IsRewardedVideoAdAvailable(const std::string& placementId) override;
    void ShowRewardedVideoAd(const std::string& placementId) override;
    bool IsInterstitialAvailable(const std::string& placementId) override;
    void ShowInsterstitial(const std::string& placementId) override;
    void LoadBanner(BannerSize size, BannerPosition position, const std::string& placementId,
                    Engine::Color backgroundColor) override;
    void ShowBanner(const std::string& placementId) override;
    void HideBanner(const std::string& placementId) override;
    void DestroyBanner(const std::string& placementId) override;

    void SetUserIsAboveRequiredAge(bool above) override;
    void SetTermsAndConditionsAcceptance(bool accepted) override;
    void SetAnalyticsTrackingConsentGranted(bool granted) override;
    void SetTailoredAdsConsentGranted(bool granted) override;

    void TrackInAppPurchaseEvent(const std::string& productId, const std::string& currencyCode, double unitPrice,
                                 const std::string& transactionId, const std::string& payload,
                                 bool isRestored) override;
    void TrackResourceEvent(ResourceFlowType flowType, const std::string& currency, float amount,
                            const std::string& itemType, const std::string& itemId) override;
    void TrackProgressionEvent(ProgressionStatus status, const std::string& progression01, int score) override;
    void TrackProgressionEvent(ProgressionStatus status, const std::string& progression01,
                               const std::string& progression02, int score) override;
    void TrackProgressionEvent(ProgressionStatus status, const std::string& progression01,
                               const std::string& progression02, const std::string& progression03,
                               int score) override;
    void TrackErrorEvent(ErrorSeverity severity, const std::string& message) override;
    void TrackDesignEvent(const std::string& eventName, float eventValue) override;
    void TrackAdEvent(AdAction action, AdType type, const std::string& adNetwork,
                      const std::string& adPlacementId) override;
    void TrackAttributionEvent(const std::string& eventName) override;

    // Forwarded to the analytics back-ends that keep custom dimensions.
    void SetCustomDimension01(const std::string& dimension) override;
    void SetCustomDimension02(const std::string& dimension) override;
    void SetCustomDimension03(const std::string& dimension) override;

    // The back-ends of each kind; nullptr while the list is absent.
    const std::vector<std::unique_ptr<IMediator>>* mediatorList() const { return List(mediators); }
    const std::vector<std::unique_ptr<IAttribution>>* attributionList() const { return List(attributions); }
    const std::vector<std::unique_ptr<IAnalytics>>* analyticsList() const { return List(analytics); }

    BackendList<IMediator> mediators;
    BackendList<IAttribution> attributions;
    BackendList<IAnalytics> analytics;
    InitializationStatus initializationStatus;
    AnalyticsHelper analyticsHelper;

private:
    template <typename I>
    static const std::vector<std::unique_ptr<I>>* List(const BackendList<I>& k) {
        return k.list ? &*k.list : nullptr;
    }
    // Calls f on every back-end of the kind that exists now.
    template <typename I, typename F>
    static void Each(const BackendList<I>& kind, F&& f) {
        if (kind.list)
            for (auto& backend : *kind.list) f(*backend);
    }
    // Delivers call to every back-end of the kind, or keeps it for them, on disk, while they do not exist yet.
    template <typename I>
    void Forward(BackendList<I>& kind, const char* kindName, const KeptCall& call);
    // Calls live on every back-end of the kind when they exist; otherwise keeps the call makeCall builds, as
    // Forward does. A live call thus builds no record of itself.
    template <typename I, typename Live, typename MakeCall>
    void Deliver(BackendList<I>& kind, const char* kindName, Live&& live, MakeCall&& makeCall) {
        if (kind.list) {
            for (auto& backend : *kind.list) live(*backend);
        } else if (!kind.instantiated) {
            Forward(kind, kindName, makeCall());
        }
    }
    // Forward to the mediation, attribution and analytics back-ends, in that order.
    void ForwardToAll(const KeptCall& call) {
        Forward(mediators, "mediation", call);
        Forward(attributions, "attribution", call);
        Forward(analytics, "analytics", call);
    }
    // Hands the calls kept for the kind, in this run or an earlier one, to its new back-ends, each stamped
    // with the time it was made. A back-end that throws is reported once; the others go on.
    template <typename I>
    void ForwardKeptCalls(BackendList<I>& kind, const char* kindName, AnalyticsOutbox& outbox);

    Events& sdkEvents_;
    bool initializeStarted_ = false;
    TaskHandle remoteConfigurationFetch_;
};

}  // namespace TarvoGames
