/*
 * Turns a call stored as a method name and a list of variants back into a real call on a back-end.
 * Each ApplyTo tries the consents first, then compares the name with the operations its kind
 * knows, reads the arguments by position through Arguments and calls the back-end only if they all
 * fit. The names are matched as plain strings, so renaming an operation here makes rows already
 * stored under the old name unknown.
 */
#include "game/sdk/KeptCall.h"

#include "game/sdk/IAnalytics.h"
#include "game/sdk/IAttribution.h"
#include "game/sdk/ICustomDimensions.h"
#include "game/sdk/IMediator.h"

namespace TarvoGames {

namespace {

// Reads a call's arguments by position; any that is missing or of another type spoils the whole call.
class Arguments {
public:
    // A wrong argument count fails at once, and later reads then give fallbacks. Only a reference
    // to the call's arguments is kept, so the reader must not outlive the call.
    Arguments(const KeptCall& call, size_t count) : args_(call.args), ok_(call.args.size() == count) {}
    bool ok() const { return ok_; }

    const std::string& Text(size_t i) { return Get<std::string>(i, std::string()); }
    bool Flag(size_t i) { return Get<bool>(i, false); }
    int64_t Whole(size_t i) { return Get<int64_t>(i, 0); }
    // Also takes a whole number: a stored int64_t 5 reads as 5.0. The reverse does not hold, as
    // Whole refuses a double.
    double Real(size_t i) {
        if (ok_ && i < args_.size() && std::holds_alternative<int64_t>(args_[i]))
            return static_cast<double>(std::get<int64_t>(args_[i]));
        return Get<double>(i, 0.0);
    }
    int Int(size_t i) { return static_cast<int>(Whole(i)); }
    template <typename E>
    E Enum(size_t i) {
        return static_cast<E>(static_cast<int32_t>(Whole(i)));
    }

private:
    template <typename T, typename D>
    const T& Get(size_t i, const D& fallback) {
        // Text passes a temporary as its fallback while Get returns a reference, so a static copy
        // is what stays valid after the return. It is set once per type, which works because each
        // type is read with one fallback.
        static const T none = fallback;
        if (ok_ && i < args_.size() && std::holds_alternative<T>(args_[i])) return std::get<T>(args_[i]);
        // Never set back to true, so a branch can read all its arguments and check ok() once at
        // the end.
        ok_ = false;
        return none;
    }
    const std::vector<KeptCall::Argument>& args_;
    bool ok_;
};

// The consents, which every kind takes: false when the call is none of them, else applied says whether its
// arguments fit.
template <typename Backend>
bool ApplyConsent(const KeptCall& call, Backend& b, bool& applied) {
    using Setter = void (Backend::*)(bool);
    Setter setter = nullptr;
    if (call.method == "SetUserIsAboveRequiredAge") setter = &Backend::SetUserIsAboveRequiredAge;
    else if (call.method == "SetTermsAndConditionsAcceptance") setter = &Backend::SetTermsAndConditionsAcceptance;
    else if (call.method == "SetAnalyticsTrackingConsentGranted") setter = &Backend::SetAnalyticsTrackingConsentGranted;
    else if (call.method == "SetTailoredAdsConsentGranted") setter = &Backend::SetTailoredAdsConsentGranted;
    // Leaves applied untouched: the caller goes on to try its other operations.
    if (!setter) return false;
    Arguments a(call, 1);
    bool value = a.Flag(0);
    applied = a.ok();
    // The call goes through a member pointer to a virtual function, so the back-end's own override
    // runs.
    if (applied) (b.*setter)(value);
    // True even when the argument did not fit. A consent kept with a string instead of a bool
    // returns true with applied false, and ApplyTo then reports false without trying further
    // names.
    return true;
}

}  // namespace

bool KeptCall::ApplyTo(IAnalytics& b) const {
    bool applied = false;
    if (ApplyConsent(*this, b, applied)) return applied;

    // Each branch reads every argument first and calls only when all of them fit.
    if (method == "TrackDesignEvent") {
        Arguments a(*this, 2);
        const std::string& name = a.Text(0);
        // Floats were widened to double when the call was stored; narrowing gives the back-end its
        // own parameter type again.
        float value = static_cast<float>(a.Real(1));
        if (a.ok()) b.TrackDesignEvent(name, value);
        return a.ok();
    }
    if (method == "TrackProgressionEvent") {
        size_t n = args.size();
        // Status and score are always there, with one to three progression levels between them.
        if (n < 3 || n > 5) return false;
        Arguments a(*this, n);
        auto status = a.Enum<ProgressionStatus>(0);
        const std::string& p1 = a.Text(1);
        // A level that was not given is bound to p1 just to have something to refer to; the calls
        // below do not pass it on.
        const std::string& p2 = n >= 4 ? a.Text(2) : p1;
        const std::string& p3 = n == 5 ? a.Text(3) : p1;
        // The score comes last whatever the number of levels. With n = 4 the arguments are status
        // 0, levels 1 and 2, and score 3.
        int score = a.Int(n - 1);
        if (!a.ok()) return false;
        if (n == 3) b.TrackProgressionEvent(status, p1, score);
        else if (n == 4) b.TrackProgressionEvent(status, p1, p2, score);
        else b.TrackProgressionEvent(status, p1, p2, p3, score);
        return true;
    }
    if (method == "TrackErrorEvent") {
        Arguments a(*this, 2);
        auto severity = a.Enum<ErrorSeverity>(0);
        const std::string& message = a.Text(1);
        if (a.ok()) b.TrackErrorEvent(severity, message);
        return a.ok();
    }
    if (method == "TrackAdEvent") {
        Arguments a(*this, 4);
        auto action = a.Enum<AdAction>(0);
        auto type = a.Enum<AdType>(1);
        const std::string& network = a.Text(2);
        const std::string& placement = a.Text(3);
        if (a.ok()) b.TrackAdEvent(action, type, network, placement);
        return a.ok();
    }
    if (method == "TrackResourceEvent") {
        Arguments a(*this, 5);
        auto flow = a.Enum<ResourceFlowType>(0);
        const std::string& currency = a.Text(1);
        float amount = static_cast<float>(a.Real(2));
        const std::string& itemType = a.Text(3);
        const std::string& itemId = a.Text(4);
        if (a.ok()) b.TrackResourceEvent(flow, currency, amount, itemType, itemId);
        return a.ok();
    }
    if (method == "TrackInAppPurchaseEvent") {
        Arguments a(*this, 6);
        const std::string& product = a.Text(0);
        const std::string& currency = a.Text(1);
        double price = a.Real(2);
        const std::string& transaction = a.Text(3);
        const std::string& receipt = a.Text(4);
        bool restored = a.Flag(5);
        if (a.ok()) b.TrackInAppPurchaseEvent(product, currency, price, transaction, receipt, restored);
        return a.ok();
    }
    using DimensionSetter = void (ICustomDimensions::*)(const std::string&);
    // IAnalytics does not derive from ICustomDimensions, so the setter is chosen by name here and
    // the interface is looked for at run time below.
    DimensionSetter dimension = nullptr;
    if (method == "SetCustomDimension01") dimension = &ICustomDimensions::SetCustomDimension01;
    else if (method == "SetCustomDimension02") dimension = &ICustomDimensions::SetCustomDimension02;
    else if (method == "SetCustomDimension03") dimension = &ICustomDimensions::SetCustomDimension03;
    if (dimension) {
        Arguments a(*this, 1);
        const std::string& value = a.Text(0);
        if (!a.ok()) return false;
        // Only the back-ends that keep custom dimensions hear them.
        if (auto* keeper = dynamic_cast<ICustomDimensions*>(&b)) (keeper->*dimension)(value);
        // True also for a back-end without custom dimensions: the call was well formed, there was
        // just nobody to hear it.
        return true;
    }
    return false;
}

// Attribution knows the consents and TrackEvent; an analytics name such as TrackDesignEvent gives
// false.
bool KeptCall::ApplyTo(IAttribution& b) const {
    bool applied = false;
    if (ApplyConsent(*this, b, applied)) return applied;
    if (method == "TrackEvent") {
        Arguments a(*this, 1);
        const std::string& name = a.Text(0);
        if (a.ok()) b.TrackEvent(name);
        return a.ok();
    }
    return false;
}

bool KeptCall::ApplyTo(IMediator& b) const {
    bool applied = false;
    // Mediators take nothing but consents, so both an unknown name and an unfit argument come out
    // as false.
    return ApplyConsent(*this, b, applied) && applied;
}

}  // namespace TarvoGames
