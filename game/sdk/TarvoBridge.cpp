/*
 * Creates the registered mediation, attribution and analytics back-ends and passes the SDK's calls
 * on to them. Tracking and consent calls go through Forward or Deliver, which reach the back-ends
 * directly once a kind's list exists and store the call in the outbox before that. Initialize ends
 * the storing: it fills the lists, starts the back-ends and replays what was stored. Ad and banner
 * calls are not stored and reach just the mediators that exist at that moment.
 */
#include "game/sdk/TarvoBridge.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Guarded.h"
#include "game/sdk/BackendRegistry.h"
#include "game/sdk/Events.h"
#include "game/sdk/SdkClock.h"
#include "game/sdk/TarvoGamesLog.h"

namespace TarvoGames {

namespace {

template <typename I>
void Instantiate(BackendList<I>& kind, const std::vector<BackendType<I>>& types, const char* noneWarning) {
    // Set even when no type is registered: Forward keeps calls while this is false, so a kind
    // without back-ends would otherwise go on filling the pending table.
    kind.instantiated = true;
    if (types.empty()) {
        TarvoGamesLog::Warning(noneWarning);
        return;
    }
    // Present from here on even if every factory fails; calls then go to an empty list and are not
    // kept.
    kind.list.emplace();
    for (const BackendType<I>& type : types) {
        TarvoGamesLog::DebugFormat("[Madrigo] Instantiating {0}", {type.name});
        Engine::GuardedWith(
            [&] {
                // A factory that throws or returns null costs only its own back-end. Nothing is
                // added to either vector in that case, so typeNames[i] still names list[i].
                std::unique_ptr<I> backend = type.create();
                if (!backend) throw std::runtime_error("the factory made nothing");
                kind.list->push_back(std::move(backend));
                kind.typeNames.push_back(type.name);
            },
            [&](const char* message) {
                TarvoGamesLog::WarningFormat("[Madrigo] Exception instantiating {0}: {1}", {type.name, message});
            });
    }
}

template <typename WithCallback, typename I>
void InitializeAll(BackendList<I>& kind, InitializationStatus& status) {
    if (!kind.list) return;
    for (size_t i = 0; i < kind.list->size(); ++i) {
        I& backend = *(*kind.list)[i];
        Engine::GuardedWith(
            [&] {
                // The cast picks the start-up by what the back-end implements: one that reports
                // completion gets a callback from status, any other is started without one.
                if (auto* reporting = dynamic_cast<WithCallback*>(&backend)) reporting->Initialize(status.CompletionCallback());
                else backend.Initialize();
            },
            [&](const char* message) {
                TarvoGamesLog::WarningFormat("[Madrigo] Exception initializing {0}: {1}", {kind.typeNames[i], message});
            });
    }
}

}  // namespace

// analyticsHelper is declared after the back-end lists and initializationStatus, so those are
// already built when it receives *this. sdkEvents_ is declared later still, which is why the
// helper is given the parameter and not the member.
TarvoBridge::TarvoBridge(Events& sdkEvents) : analyticsHelper(*this, sdkEvents), sdkEvents_(sdkEvents) {
    // The SDK hears readiness on its own hub.
    initializationStatus.events.onInitialized.Add([this] { sdkEvents_.onInitialized.Raise(); });
}

TarvoBridge::~TarvoBridge() { SdkScheduler::Cancel(remoteConfigurationFetch_); }

void TarvoBridge::Initialize() {
    // The flag is set before any work, so a back-end that calls Initialize again while it starts
    // returns here too.
    if (initializeStarted_) return;
    initializeStarted_ = true;

    // This build has no remote configuration service and no cross-promotion: the fetch ends at the next pass
    // with the built-in defaults.
    remoteConfigurationFetch_ = SdkScheduler::After(0, [] {
        // Nothing below waits for this task; the back-ends are already created when it logs.
        TarvoGamesLog::Debug("[Madrigo] Initializing Madrigo after Remote Configuration fetch");
    });

    Instantiate(mediators, BackendRegistry::mediators(), "No available mediators found");
    // The hub is set before any mediator is initialised, so one that raises an event while
    // starting has somewhere to raise it.
    Each(mediators, [this](IMediator& m) { m.SetEvents(&sdkEvents_); });
    Instantiate(attributions, BackendRegistry::attributions(), "No available attributions found");
    Instantiate(analytics, BackendRegistry::analytics(), "No available analytics found");

    // Comes before the mediators start, so that ad events raised during their initialisation are
    // not missed.
    analyticsHelper.SubscribeToAdEvents();

    InitializeAll<IMediatorWithInitializationCallback>(mediators, initializationStatus);
    InitializeAll<IAttributionWithInitializationCallback>(attributions, initializationStatus);
    InitializeAll<IAnalyticsWithInitializationCallback>(analytics, initializationStatus);
    // Replayed only after InitializeAll, so the back-ends have had their Initialize call before
    // old calls arrive.
    if (AnalyticsOutbox* outbox = AnalyticsOutbox::SharedIfAny()) {
        // The reports the kept calls cause and their leaving the pending table commit together.
        AnalyticsOutbox::Batch batch(*outbox);
        // The kind names are the keys Forward stored the calls under; a different spelling here
        // would leave them in the table.
        ForwardKeptCalls(mediators, "mediation", *outbox);
        ForwardKeptCalls(attributions, "attribution", *outbox);
        ForwardKeptCalls(analytics, "analytics", *outbox);
    }

    // Follows all three InitializeAll calls, so every completion callback has been requested
    // before the period starts.
    initializationStatus.StartGracePeriod();
    analyticsHelper.Start();
}

// Three cases: a list exists and the call goes out now; the kind is not instantiated yet and the
// call is stored; the kind was instantiated with no types and the call is dropped.
template <typename I>
void TarvoBridge::Forward(BackendList<I>& kind, const char* kindName, const KeptCall& call) {
    if (kind.list) {
        for (auto& backend : *kind.list) call.ApplyTo(*backend);
    } else if (!kind.instantiated) {
        // The caller's record is const, so a copy takes the current time, which ForwardKeptCalls
        // later restores as the time of the call.
        KeptCall kept = call;
        kept.time = SdkClock::Current().UnixTime();
        AnalyticsOutbox::Shared().AddPending(kindName, kept);
    }
}

template <typename I>
void TarvoBridge::ForwardKeptCalls(BackendList<I>& kind, const char* kindName, AnalyticsOutbox& outbox) {
    // Taken before the list is checked, so calls for a kind without back-ends leave the table too
    // instead of returning at each start.
    std::vector<KeptCall> calls = outbox.TakePending(kindName);
    if (!kind.list) return;  // no back-end of this kind: the calls do nothing
    // One flag per back-end: if one of two throws on all of five calls, it is still offered all
    // five but logs a single warning, and the other gets its five as usual.
    std::vector<bool> failed(kind.list->size(), false);
    for (const KeptCall& call : calls) {
        // Lives for one pass of the loop, so it covers this call on every back-end and the next
        // call gets its own time.
        SdkClock::MadeAt stamp(call.time);
        for (size_t i = 0; i < kind.list->size(); ++i) {
            Engine::GuardedWith([&] { call.ApplyTo(*(*kind.list)[i]); },
                            [&](const char* message) {
                                if (failed[i]) return;
                                failed[i] = true;
                                TarvoGamesLog::WarningFormat("[Madrigo] Exception forwarding kept calls to {0}: {1}",
                                                             {kind.typeNames[i], message});
                            });
        }
    }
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

// The first mediator with an ad ends the search. Before Initialize there is no list and the answer
// is false.
bool TarvoBridge::IsRewardedVideoAdAvailable(const std::string& placementId) {
    if (mediators.list)
        for (auto& b : *mediators.list)
            if (b->IsRewardedVideoAdAvailable(placementId)) return true;
    return false;
}

// Does nothing before Initialize: a request to show an ad is not kept for later.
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
    // The mediator's method is spelled differently from this one, which overrides the bridge
    // interface; renaming either means changing its interface as well.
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
void TarvoBridge::SetUserIsAboveRequiredAge(bool v) { ForwardToAll({"SetUserIsAboveRequiredAge", {v}}); }

void TarvoBridge::SetTermsAndConditionsAcceptance(bool v) { ForwardToAll({"SetTermsAndConditionsAcceptance", {v}}); }

// Before Initialize, one consent becomes three stored records, one per kind, and each is replayed
// or dropped with its own kind.
void TarvoBridge::SetAnalyticsTrackingConsentGranted(bool v) {
    ForwardToAll({"SetAnalyticsTrackingConsentGranted", {v}});
}

void TarvoBridge::SetTailoredAdsConsentGranted(bool v) { ForwardToAll({"SetTailoredAdsConsentGranted", {v}}); }

void TarvoBridge::TrackInAppPurchaseEvent(const std::string& productId, const std::string& currencyCode,
                                          double unitPrice, const std::string& transactionId,
                                          const std::string& payload, bool isRestored) {
    Forward(analytics, "analytics",
            {"TrackInAppPurchaseEvent", {productId, currencyCode, unitPrice, transactionId, payload, isRestored}});
}

void TarvoBridge::TrackResourceEvent(ResourceFlowType flowType, const std::string& currency, float amount,
                                     const std::string& itemType, const std::string& itemId) {
    // Enums are stored as their numbers and can be replayed by a later run, so renumbering
    // ResourceFlowType would change the meaning of calls already on disk.
    Forward(analytics, "analytics",
            {"TrackResourceEvent",
             {static_cast<int64_t>(flowType), currency, static_cast<double>(amount), itemType, itemId}});
}

void TarvoBridge::TrackProgressionEvent(ProgressionStatus status, const std::string& p1, int score) {
    // The three overloads share one record name and differ in the number of values: three here,
    // four and five below, with the score last in each.
    Forward(analytics, "analytics", {"TrackProgressionEvent", {static_cast<int64_t>(status), p1, int64_t{score}}});
}

void TarvoBridge::TrackProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                        int score) {
    Forward(analytics, "analytics",
            {"TrackProgressionEvent", {static_cast<int64_t>(status), p1, p2, int64_t{score}}});
}

void TarvoBridge::TrackProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                        const std::string& p3, int score) {
    Forward(analytics, "analytics",
            {"TrackProgressionEvent", {static_cast<int64_t>(status), p1, p2, p3, int64_t{score}}});
}

void TarvoBridge::TrackErrorEvent(ErrorSeverity severity, const std::string& message) {
    Forward(analytics, "analytics", {"TrackErrorEvent", {static_cast<int64_t>(severity), message}});
}

void TarvoBridge::TrackDesignEvent(const std::string& eventName, float eventValue) {
    // Deliver builds the record only when it has to be stored, so a live design event skips the
    // KeptCall that the other tracking methods build every time.
    Deliver(
        analytics, "analytics", [&](IAnalytics& b) { b.TrackDesignEvent(eventName, eventValue); },
        [&] { return KeptCall{"TrackDesignEvent", {eventName, static_cast<double>(eventValue)}}; });
}

void TarvoBridge::TrackAdEvent(AdAction action, AdType type, const std::string& adNetwork,
                               const std::string& adPlacementId) {
    Forward(analytics, "analytics",
            {"TrackAdEvent", {static_cast<int64_t>(action), static_cast<int64_t>(type), adNetwork, adPlacementId}});
}

void TarvoBridge::TrackAttributionEvent(const std::string& eventName) {
    // Recorded as TrackEvent, not under this method's name, and sent to the attribution kind
    // alone.
    Forward(attributions, "attribution", {"TrackEvent", {eventName}});
}

// Only the analytics back-ends that keep custom dimensions hear them.
void TarvoBridge::SetCustomDimension01(const std::string& d) {
    // Uses the same kind name as the tracking events, so early dimensions and events wait under
    // one key.
    Forward(analytics, "analytics", {"SetCustomDimension01", {d}});
}

void TarvoBridge::SetCustomDimension02(const std::string& d) {
    Forward(analytics, "analytics", {"SetCustomDimension02", {d}});
}

void TarvoBridge::SetCustomDimension03(const std::string& d) {
    Forward(analytics, "analytics", {"SetCustomDimension03", {d}});
}

}  // namespace TarvoGames
