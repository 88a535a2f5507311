/*
 * Imitates an ad network with timers. A show passes the ready() gate, schedules its own end with
 * SdkScheduler, opens a placeholder and raises the opening notifications; the scheduled task later
 * closes the placeholder and raises the closing ones. showing_ holds that task and marks an ad as
 * open, so a rewarded video and an interstitial exclude each other. Banners are just flags kept by
 * placement id. SetEvents and Initialize have to come before a show, which does nothing without
 * events_.
 */
#include "game/sdk/DevelopmentMediator.h"

#include "game/sdk/BackendRegistry.h"
#include "game/sdk/Events.h"
#include "game/sdk/TarvoGamesLog.h"

namespace TarvoGames {

void DevelopmentMediator::Register() { BackendRegistry::AddMediator<DevelopmentMediator>(TypeName); }

DevelopmentMediator::~DevelopmentMediator() {
    // The scheduled tasks capture this, so they are cancelled before the members they use go away.
    SdkScheduler::Cancel(showing_);
    ClosePlaceholder();
    for (auto& [placement, banner] : banners_) SdkScheduler::Cancel(banner.load);
}

void DevelopmentMediator::ClosePlaceholder() {
    if (AdPlaceholder* p = placeholder_.get()) p->Close();
    placeholder_.Reset();
}

void DevelopmentMediator::Initialize(std::function<void()> onInitialized) {
    // Set before the events are raised, so a listener that asks at once finds both ad kinds
    // available.
    initialized_ = true;
    if (events_) {
        events_->onRewardedVideoAvailabilityChanged.Raise(true);
        events_->onInterstitialAdReady.Raise("");
    }
    if (onInitialized) onInitialized();
}

bool DevelopmentMediator::IsRewardedVideoAdAvailable(const std::string&) { return ready(); }
bool DevelopmentMediator::IsInterstitialAvailable(const std::string&) { return ready(); }

void DevelopmentMediator::ShowRewardedVideoAd(const std::string& placementId) {
    if (!events_) return;
    if (!ready()) {
        events_->onRewardedVideoAdShowFailed.Raise(placementId);
        return;
    }
    // The cast prints 5.0 as "5"; to_string of the double would give "5.000000".
    TarvoGamesLog::DebugFormat("[DevelopmentMediator] Showing rewarded video {0} for {1} s",
                               {placementId, std::to_string(static_cast<int>(REWARDED_VIDEO_SECONDS))});
    // Scheduled before the placeholder opens, because the placeholder is given the task's due
    // time.
    showing_ = SdkScheduler::After(REWARDED_VIDEO_SECONDS, [this, placementId] {
        // Cleared before anything is raised, so ready() holds again by the time listeners hear
        // that the ad ended.
        showing_.reset();
        ClosePlaceholder();
        events_->onRewardedVideoAdEnded.Raise(placementId);
        events_->onRewardedVideoAdRewarded.Raise(VideoAdReward{placementId, "reward", 1});
        events_->onRewardedVideoAdClosed.Raise(placementId);
        events_->onRewardedVideoAvailabilityChanged.Raise(true);
    });
    placeholder_ = AdPlaceholder::Open("Rewarded video", placementId, showing_->due);
    events_->onRewardedVideoAvailabilityChanged.Raise(false);
    events_->onRewardedVideoAdStarted.Raise(placementId);
}

void DevelopmentMediator::ShowInterstitial(const std::string& placementId) {
    if (!events_) return;
    if (!ready()) {
        events_->onInterstitialAdShowFailed.Raise(placementId);
        return;
    }
    TarvoGamesLog::DebugFormat("[DevelopmentMediator] Showing interstitial {0} for {1} s",
                               {placementId, std::to_string(static_cast<int>(INTERSTITIAL_SECONDS))});
    showing_ = SdkScheduler::After(INTERSTITIAL_SECONDS, [this, placementId] {
        showing_.reset();
        ClosePlaceholder();
        events_->onInterstitialAdClosed.Raise(placementId);
        events_->onInterstitialAdReady.Raise(placementId);
    });
    placeholder_ = AdPlaceholder::Open("Interstitial", placementId, showing_->due);
    events_->onInterstitialAdOpened.Raise(placementId);
    events_->onInterstitialAdShowSucceeded.Raise(placementId);
}

void DevelopmentMediator::LoadBanner(BannerSize, BannerPosition, const std::string& placementId, Engine::Color) {
    Banner& banner = banners_[placementId];
    if (!initialized_) {
        if (events_) events_->onBannerAdLoadFailed.Raise(placementId);
        return;
    }
    // A repeated request replaces the pending one, so two quick loads of a placement raise one
    // loaded notification.
    SdkScheduler::Cancel(banner.load);
    banner.load = SdkScheduler::After(0, [this, placementId] {
        Banner& b = banners_[placementId];
        b.load.reset();
        b.loaded = true;
        if (events_) events_->onBannerAdLoaded.Raise(placementId);
    });
}

void DevelopmentMediator::ShowBanner(const std::string& placementId) {
    auto it = banners_.find(placementId);
    // A show that comes before the load is done is dropped, not remembered; it has to be repeated
    // after onBannerAdLoaded.
    if (it != banners_.end() && it->second.loaded) it->second.visible = true;
}

void DevelopmentMediator::HideBanner(const std::string& placementId) {
    auto it = banners_.find(placementId);
    if (it != banners_.end()) it->second.visible = false;
}

void DevelopmentMediator::DestroyBanner(const std::string& placementId) {
    auto it = banners_.find(placementId);
    if (it == banners_.end()) return;
    // Without the cancel, the pending load would still run and its banners_[placementId] would
    // create the erased entry again.
    SdkScheduler::Cancel(it->second.load);
    banners_.erase(it);
}

bool DevelopmentMediator::bannerVisible(const std::string& placementId) const {
    auto it = banners_.find(placementId);
    return it != banners_.end() && it->second.visible;
}

}  // namespace TarvoGames
