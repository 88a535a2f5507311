/*
 * Records analytics calls as rows in the shared AnalyticsOutbox. Every consent and tracking method
 * reduces its arguments to a kind, a name, an optional number and a payload of keyed values, and
 * hands them to Write, which adds the custom dimensions and stores the row. The dimensions are
 * read at the time of each write, so changing one affects later rows only.
 */
#include "game/sdk/LocalAnalytics.h"

#include "game/sdk/BackendRegistry.h"

namespace TarvoGames {

void LocalAnalytics::Register() { BackendRegistry::AddAnalytics<LocalAnalytics>(TypeName); }

void LocalAnalytics::Initialize(std::function<void()> onInitialized) {
    // Reaches for the outbox before reporting ready, so its first use does not wait for the first
    // event.
    AnalyticsOutbox::Shared();
    // Empty when the parameterless Initialize was used. Otherwise it is called before Initialize
    // returns, on the same thread.
    if (onInitialized) onInitialized();
}

void LocalAnalytics::Write(const char* kind, const std::string& name, std::optional<double> value,
                           AnalyticsOutbox::Payload payload) {
    static constexpr const char* keys[3] = {"customDimension01", "customDimension02", "customDimension03"};
    // Dimensions that are not set leave no key. If only the second holds "vip", the row gains
    // customDimension02 = "vip" and nothing else. The payload is taken by value, so it can be
    // extended here.
    for (int i = 0; i < 3; ++i)
        if (!dimensions_[i].empty()) payload.emplace_back(keys[i], dimensions_[i]);
    AnalyticsOutbox::Shared().Add(kind, name, value, payload);
}

// Consents are stored as the number 1 or 0 in the value column, under the setter's name without
// "Set".
void LocalAnalytics::SetUserIsAboveRequiredAge(bool v) { Write("consent", "UserIsAboveRequiredAge", v ? 1 : 0, {}); }
void LocalAnalytics::SetTermsAndConditionsAcceptance(bool v) {
    Write("consent", "TermsAndConditionsAcceptance", v ? 1 : 0, {});
}
void LocalAnalytics::SetAnalyticsTrackingConsentGranted(bool v) {
    Write("consent", "AnalyticsTrackingConsentGranted", v ? 1 : 0, {});
}
void LocalAnalytics::SetTailoredAdsConsentGranted(bool v) { Write("consent", "TailoredAdsConsentGranted", v ? 1 : 0, {}); }

void LocalAnalytics::TrackInAppPurchaseEvent(const std::string& productId, const std::string& currencyCode,
                                             double unitPrice, const std::string& transactionId,
                                             const std::string& payload, bool isRestored) {
    // The price becomes the row's value and the product its name; the payload argument is stored
    // under the key "receipt".
    Write("purchase", productId, unitPrice,
          {{"currency", currencyCode}, {"transactionId", transactionId}, {"receipt", payload}, {"restored", isRestored}});
}

void LocalAnalytics::TrackResourceEvent(ResourceFlowType flowType, const std::string& currency, float amount,
                                        const std::string& itemType, const std::string& itemId) {
    // The item id names the row, while the currency goes into the payload.
    Write("resource", itemId, amount,
          {{"flow", std::string(NameOf(flowType))}, {"currency", currency}, {"itemType", itemType}});
}

void LocalAnalytics::Progression(ProgressionStatus status, const std::string& p1, const std::string* p2,
                                 const std::string* p3, int score) {
    // The score travels in the payload, so the row's own value stays empty. Levels "world1" and
    // "level2" with score 900 give a row named "world1" with score 900 and progression02 "level2".
    AnalyticsOutbox::Payload payload{{"status", std::string(NameOf(status))}, {"score", int64_t{score}}};
    // Null means the level was not part of the call; an empty string that was passed is still
    // written.
    if (p2) payload.emplace_back("progression02", *p2);
    if (p3) payload.emplace_back("progression03", *p3);
    Write("progression", p1, std::nullopt, std::move(payload));
}

void LocalAnalytics::TrackProgressionEvent(ProgressionStatus status, const std::string& p1, int score) {
    Progression(status, p1, nullptr, nullptr, score);
}
void LocalAnalytics::TrackProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                           int score) {
    Progression(status, p1, &p2, nullptr, score);
}
void LocalAnalytics::TrackProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                           const std::string& p3, int score) {
    Progression(status, p1, &p2, &p3, score);
}

void LocalAnalytics::TrackErrorEvent(ErrorSeverity severity, const std::string& message) {
    // The message itself serves as the row's name.
    Write("error", message, std::nullopt, {{"severity", std::string(NameOf(severity))}});
}

void LocalAnalytics::TrackDesignEvent(const std::string& eventName, float eventValue) {
    Write("design", eventName, eventValue, {});
}

void LocalAnalytics::TrackAdEvent(AdAction action, AdType type, const std::string& adNetwork,
                                  const std::string& adPlacementId) {
    // The action names the row, so rows for different placements share a name and differ in their
    // payload.
    Write("ad", std::string(NameOf(action)), std::nullopt,
          {{"type", std::string(NameOf(type))}, {"network", adNetwork}, {"placement", adPlacementId}});
}

}  // namespace TarvoGames
