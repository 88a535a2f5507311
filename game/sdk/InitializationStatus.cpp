/*
 * Counts back-end reports against the number of registered types and raises onInitialized once.
 * Reports may come from several threads and meet in Counts under its lock; completion is then
 * moved to the main thread. The grace period is a second way to Complete, and the only one when
 * nothing is registered.
 */
#include "game/sdk/InitializationStatus.h"

#include <string>

#include "game/sdk/BackendRegistry.h"
#include "game/sdk/TarvoGamesLog.h"

namespace TarvoGames {

InitializationStatus::InitializationStatus() : counts_(std::make_shared<Counts>()) {
    counts_->totalComponentsToInitialize = static_cast<int>(
        BackendRegistry::mediators().size() + BackendRegistry::attributions().size() + BackendRegistry::analytics().size());
    counts_->owner = this;
}

InitializationStatus::~InitializationStatus() {
    SdkScheduler::Cancel(gracePeriod_);
    std::lock_guard lock(counts_->initializationLock);
    // Callbacks may still hold Counts after this; with owner null, their reports change the count
    // and nothing else.
    counts_->owner = nullptr;
}

void InitializationStatus::OnInnerComponentInitialized() { Report(counts_); }

std::function<void()> InitializationStatus::CompletionCallback() {
    // Captures the shared Counts, not this, so the callback can outlive the status.
    return [counts = counts_] { Report(counts); };
}

void InitializationStatus::Report(const std::shared_ptr<Counts>& counts) {
    // Carried out of the locked block so listeners run without the lock; one that called
    // initializedComponents() would otherwise block on it.
    bool complete = false;
    {
        std::lock_guard lock(counts->initializationLock);
        int n = ++counts->initializedComponents;
        TarvoGamesLog::DebugFormat("[InitializationStatus] Component initialized. Total: {0}", {std::to_string(n)});
        if (n == counts->totalComponentsToInitialize) {
            TarvoGamesLog::Debug("[InitializationStatus] Initialization completed");
            complete = true;
        }
    }
    if (!complete) return;
    // Those who hear onInitialized write stored settings and send events: that belongs on the main thread,
    // whichever thread the last report came from.
    auto finish = [counts] {
        if (InitializationStatus* owner = counts->owner) owner->Complete();
    };
    if (SdkScheduler::OnMainThread()) finish();
    else SdkScheduler::Post(std::move(finish));
}

void InitializationStatus::StartGracePeriod() {
    SdkScheduler::Cancel(gracePeriod_);
    gracePeriod_ = SdkScheduler::After(INITIALIZATION_GRACE_PERIOD_MS / 1000.0, [this] {
        if (IsInitialized()) return;
        TarvoGamesLog::Warning("[InitializationStatus] Forcing initialization completed after grace period");
        Complete();
    });
}

void InitializationStatus::Complete() {
    // Reports and grace period can both get here; exchange lets the first through and turns the
    // other away.
    if (initialized_.exchange(true)) return;
    events.onInitialized.Raise();
}

int InitializationStatus::totalComponentsToInitialize() const {
    std::lock_guard lock(counts_->initializationLock);
    return counts_->totalComponentsToInitialize;
}

int InitializationStatus::initializedComponents() const {
    std::lock_guard lock(counts_->initializationLock);
    return counts_->initializedComponents;
}

}  // namespace TarvoGames
