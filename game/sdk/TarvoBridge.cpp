#include "game/sdk/TarvoBridge.h"

#include <exception>
#include <string>
#include <utility>

#include "game/sdk/BackendRegistry.h"
#include "game/sdk/Events.h"
#include "game/sdk/TarvoGamesLog.h"

namespace TarvoGames {

namespace {

std::string What(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "unknown exception";
    }
}

template <typename I>
void Instantiate(BackendList<I>& kind, const std::vector<BackendType<I>>& types, const char* noneWarning) {
    kind.instantiated = true;
    if (types.empty()) {
        TarvoGamesLog::Warning(noneWarning);
        return;
    }
    kind.list.emplace();
    for (const BackendType<I>& type : types) {
        TarvoGamesLog::DebugFormat("[Madrigo] Instantiating {0}", {type.name});
        try {
            std::unique_ptr<I> backend = type.create();
            if (!backend) throw std::runtime_error("the factory made nothing");
            kind.list->push_back(std::move(backend));
            kind.typeNames.push_back(type.name);
        } catch (...) {
            TarvoGamesLog::WarningFormat("[Madrigo] Exception instantiating {0}: {1}",
                                         {type.name, What(std::current_exception())});
        }
    }
}

template <typename WithCallback, typename I>
void InitializeAll(BackendList<I>& kind, InitializationStatus& status) {
    if (!kind.list) return;
    for (size_t i = 0; i < kind.list->size(); ++i) {
        I& backend = *(*kind.list)[i];
        try {
            if (auto* reporting = dynamic_cast<WithCallback*>(&backend)) reporting->Initialize(status.CompletionCallback());
            else backend.Initialize();
        } catch (...) {
            TarvoGamesLog::WarningFormat("[Madrigo] Exception initializing {0}: {1}",
                                         {kind.typeNames[i], What(std::current_exception())});
        }
    }
}

}  // namespace

TarvoBridge::TarvoBridge(Events& sdkEvents) : analyticsHelper(*this, sdkEvents), sdkEvents_(sdkEvents) {
    // The SDK hears readiness on its own hub.
    initializationStatus.events.onInitialized.Add([this] { sdkEvents_.onInitialized.Raise(); });
}

TarvoBridge::~TarvoBridge() { SdkScheduler::Cancel(remoteConfigurationFetch_); }

void TarvoBridge::Initialize() {
    if (initializeStarted_) return;
    initializeStarted_ = true;

    // This build has no remote configuration service and no cross-promotion: the fetch ends at the next pass
    // with the built-in defaults.
    remoteConfigurationFetch_ = SdkScheduler::After(0, [] {
        TarvoGamesLog::Debug("[Madrigo] Initializing Madrigo after Remote Configuration fetch");
    });

    Instantiate(mediators, BackendRegistry::mediators(), "No available mediators found");
    Each(mediators, [this](IMediator& m) { m.SetEvents(&sdkEvents_); });
    Instantiate(attributions, BackendRegistry::attributions(), "No available attributions found");
    Instantiate(analytics, BackendRegistry::analytics(), "No available analytics found");

    analyticsHelper.SubscribeToAdEvents();

    InitializeAll<IMediatorWithInitializationCallback>(mediators, initializationStatus);
    InitializeAll<IAttributionWithInitializationCallback>(attributions, initializationStatus);
    InitializeAll<IAnalyticsWithInitializationCallback>(analytics, initializationStatus);
    ForwardEarlyCalls(mediators);
    ForwardEarlyCalls(attributions);
    ForwardEarlyCalls(analytics);

    initializationStatus.StartGracePeriod();
    analyticsHelper.Start();
}

template <typename I, typename F>
void TarvoBridge::Forward(BackendList<I>& kind, const char* kindName, F&& f) {
    if (kind.list) {
        for (auto& backend : *kind.list) f(*backend);
    } else if (!kind.instantiated) {
        KeepEarly(kind, kindName, std::function<void(I&)>(std::forward<F>(f)));
    }
}

template <typename I>
void TarvoBridge::KeepEarly(BackendList<I>& kind, const char* kindName, std::function<void(I&)> call) {
    if (static_cast<int>(kind.earlyCalls.size()) >= MAX_EARLY_CALLS) {
        kind.earlyCalls.pop_front();
        if (!kind.earlyDropWarned) {
            kind.earlyDropWarned = true;
            TarvoGamesLog::WarningFormat(
                "[Madrigo] More than {0} calls for the {1} back-ends before they exist; dropping the oldest",
                {std::to_string(MAX_EARLY_CALLS), kindName});
        }
    }
    kind.earlyCalls.push_back(std::move(call));
}

template <typename I>
void TarvoBridge::ForwardEarlyCalls(BackendList<I>& kind) {
    auto calls = std::move(kind.earlyCalls);
    kind.earlyCalls.clear();
    if (!kind.list) return;  // no back-end of this kind: the calls do nothing
    for (auto& call : calls)
        for (auto& backend : *kind.list) call(*backend);
}

void TarvoBridge::SetDebug(bool) {}

void TarvoBridge::ValidateIntegration() {
    Each(mediators, [](IMediator& b) { b.ValidateIntegration(); });
    Each(attributions, [](IAttribution& b) { b.ValidateIntegration(); });
    Each(analytics, [](IAnalytics& b) { b.ValidateIntegration(); });
}

void TarvoBridge::OnApplicationPause(bool pause) {
    analyticsHelper.OnApplicationPause(pause);
    Each(mediators, [&](IMediator& b) { b.OnApplicationPause(pause); });
    Each(attributions, [&](IAttribution& b) { b.OnApplicationPause(pause); });
}

bool TarvoBridge::IsRewardedVideoAdAvailable(const std::string& placementId) {
    if (mediators.list)
        for (auto& b : *mediators.list)
            if (b->IsRewardedVideoAdAvailable(placementId)) return true;
    return false;
}

void TarvoBridge::ShowRewardedVideoAd(const std::string& placementId) {
    Each(mediators, [&](IMediator& b) { b.ShowRewardedVideoAd(placementId); });
}

bool TarvoBridge::IsInterstitialAvailable(const std::string& placementId) {
    if (mediators.list)
        for (auto& b : *mediators.list)
            if (b->IsInterstitialAvailable(placementId)) return true;
    return false;
}

void TarvoBridge::ShowInsterstitial(const std::string& placementId) {
    Each(mediators, [&](IMediator& b) { b.ShowInterstitial(placementId); });
}

void TarvoBridge::LoadBanner(BannerSize size, BannerPosition position, const std::string& placementId,
                             Engine::Color backgroundColor) {
    Each(mediators, [&](IMediator& b) { b.LoadBanner(size, position, placementId, backgroundColor); });
}

void TarvoBridge::ShowBanner(const std::string& placementId) {
    Each(mediators, [&](IMediator& b) { b.ShowBanner(placementId); });
}

void TarvoBridge::HideBanner(const std::string& placementId) {
    Each(mediators, [&](IMediator& b) { b.HideBanner(placementId); });
}

void TarvoBridge::DestroyBanner(const std::string& placementId) {
    Each(mediators, [&](IMediator& b) { b.DestroyBanner(placementId); });
}

// Consents reach every kind, each in the order it was given.
void TarvoBridge::SetUserIsAboveRequiredAge(bool v) {
    ForwardToAll([v](auto& b) { b.SetUserIsAboveRequiredAge(v); });
}

void TarvoBridge::SetTermsAndConditionsAcceptance(bool v) {
    ForwardToAll([v](auto& b) { b.SetTermsAndConditionsAcceptance(v); });
}

void TarvoBridge::SetAnalyticsTrackingConsentGranted(bool v) {
    ForwardToAll([v](auto& b) { b.SetAnalyticsTrackingConsentGranted(v); });
}

void TarvoBridge::SetTailoredAdsConsentGranted(bool v) {
    ForwardToAll([v](auto& b) { b.SetTailoredAdsConsentGranted(v); });
}

void TarvoBridge::TrackInAppPurchaseEvent(const std::string& productId, const std::string& currencyCode,
                                          double unitPrice, const std::string& transactionId,
                                          const std::string& payload, bool isRestored) {
    Forward(analytics, "analytics", [=](IAnalytics& b) {
        b.TrackInAppPurchaseEvent(productId, currencyCode, unitPrice, transactionId, payload, isRestored);
    });
}

void TarvoBridge::TrackResourceEvent(ResourceFlowType flowType, const std::string& currency, float amount,
                                     const std::string& itemType, const std::string& itemId) {
    Forward(analytics, "analytics",
            [=](IAnalytics& b) { b.TrackResourceEvent(flowType, currency, amount, itemType, itemId); });
}

void TarvoBridge::TrackProgressionEvent(ProgressionStatus status, const std::string& p1, int score) {
    Forward(analytics, "analytics", [=](IAnalytics& b) { b.TrackProgressionEvent(status, p1, score); });
}

void TarvoBridge::TrackProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                        int score) {
    Forward(analytics, "analytics", [=](IAnalytics& b) { b.TrackProgressionEvent(status, p1, p2, score); });
}

void TarvoBridge::TrackProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                        const std::string& p3, int score) {
    Forward(analytics, "analytics", [=](IAnalytics& b) { b.TrackProgressionEvent(status, p1, p2, p3, score); });
}

void TarvoBridge::TrackErrorEvent(ErrorSeverity severity, const std::string& message) {
    Forward(analytics, "analytics", [=](IAnalytics& b) { b.TrackErrorEvent(severity, message); });
}

void TarvoBridge::TrackDesignEvent(const std::string& eventName, float eventValue) {
    Forward(analytics, "analytics", [=](IAnalytics& b) { b.TrackDesignEvent(eventName, eventValue); });
}

void TarvoBridge::TrackAdEvent(AdAction action, AdType type, const std::string& adNetwork,
                               const std::string& adPlacementId) {
    Forward(analytics, "analytics", [=](IAnalytics& b) { b.TrackAdEvent(action, type, adNetwork, adPlacementId); });
}

void TarvoBridge::TrackAttributionEvent(const std::string& eventName) {
    Forward(attributions, "attribution", [=](IAttribution& b) { b.TrackEvent(eventName); });
}

void TarvoBridge::SetCustomDimension01(const std::string& d) {
    Forward(analytics, "analytics", [=](IAnalytics& b) {
        if (auto* c = dynamic_cast<ICustomDimensions*>(&b)) c->SetCustomDimension01(d);
    });
}

void TarvoBridge::SetCustomDimension02(const std::string& d) {
    Forward(analytics, "analytics", [=](IAnalytics& b) {
        if (auto* c = dynamic_cast<ICustomDimensions*>(&b)) c->SetCustomDimension02(d);
    });
}

void TarvoBridge::SetCustomDimension03(const std::string& d) {
    Forward(analytics, "analytics", [=](IAnalytics& b) {
        if (auto* c = dynamic_cast<ICustomDimensions*>(&b)) c->SetCustomDimension03(d);
    });
}

}  // namespace TarvoGames
