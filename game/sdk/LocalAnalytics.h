/*
 * Declares a back-end that takes the SDK's consent, tracking and custom dimension calls through
 * two interfaces. The dimension setters only store a string in the object, so a dimension has to
 * be set before the events that should carry it. The public tracking calls differ per event, while
 * the private Write takes one common shape: a kind, a name, an optional number and a payload.
 */
#pragma once
#include <string>

#include "game/sdk/AnalyticsOutbox.h"
#include "game/sdk/IAnalytics.h"
#include "game/sdk/ICustomDimensions.h"

namespace TarvoGames {

// The analytics back-end of this build: every tracked call becomes a row of the shared outbox, for a later
// upload. Custom dimensions that are set go into the payload of every later row.
class LocalAnalytics : public IAnalyticsWithInitializationCallback, public ICustomDimensions {
public:
    static constexpr const char* TypeName = "TarvoGames.LocalAnalytics";
    // Adds the type to the back-end registry.
    static void Register();

    using IAnalyticsWithInitializationCallback::Initialize;
    // Opens the outbox and reports at once.
    void Initialize(std::function<void()> onInitialized) override;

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

    // Dimensions are numbered from 1 but stored from 0, so 01 goes to slot 0 and 03 to slot 2.
    // Each call overwrites the earlier value.
    void SetCustomDimension01(const std::string& dimension) override { dimensions_[0] = dimension; }
    void SetCustomDimension02(const std::string& dimension) override { dimensions_[1] = dimension; }
    void SetCustomDimension03(const std::string& dimension) override { dimensions_[2] = dimension; }

private:
    // The value is optional so that an event without a number stays distinct from one whose number
    // is 0.
    void Write(const char* kind, const std::string& name, std::optional<double> value, AnalyticsOutbox::Payload payload);
    // p2 and p3 are pointers because the public overloads carry one, two or three levels; a null
    // pointer can stand for a level the call did not have, which a reference cannot.
    void Progression(ProgressionStatus status, const std::string& p1, const std::string* p2, const std::string* p3,
                     int score);
    // Empty until a setter runs, then kept for the life of the object.
    std::string dimensions_[3];
};

}  // namespace TarvoGames
