#pragma once
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/ads/Singleton.h"

namespace TarvoGames {

class Madrigo;

// The ads gate: whether an interstitial, a rewarded video or a banner may be shown now, by per-kind switches
// and minimum intervals of real time (the time scale does not stop them), and the time scale while an ad is
// open. It shows nothing itself: a granted TryShow... records the moment, and showing the ad is the caller's
// business. Lives for the rest of the run once created. While an SDK facade exists, its ad-opened and
// ad-closed notifications reach the lifecycle handlers.
class AdsManager : public Singleton<AdsManager> {
public:
    bool InterstitialEnabled = true;
    bool RewardedEnabled = true;
    bool BannersEnabled = true;
    // Master switch for all three kinds.
    bool AdsEnabled = true;
    // Real time, seconds, of the last granted request of each kind; the lowest float until the first.
    float _lastInterstitialTime = std::numeric_limits<float>::lowest();
    float _lastRewardedTime = std::numeric_limits<float>::lowest();
    // Seconds; a gap must be strictly longer to be granted.
    float minTimeBetweenInterstitials = 0;
    float minTimeBetweenRewarded = 0;
    // When positive, replaces minTimeBetweenInterstitials on creation.
    float interstitialAdsDelayFromAwake = 0;

    bool CanDisplayInterstitial() const;
    bool CanDisplayRewarded() const;
    bool CanDisplayBanner() const { return BannersEnabled && AdsEnabled; }

    // Granted: the time of the last ad of that kind becomes now. Refused: nothing changes. The placement is
    // not used.
    bool TryShowInterstitial(const std::string& placementName);
    bool TryShowRewardVideo(const std::string& placementName);
    // CanDisplayBanner; the colour does not matter and nothing is recorded.
    bool LoadBanner(Engine::Color backgroundColor);

    // Time scale 0 while an ad is open, 1 when it closes (each on its own, whatever came before).
    void OnInterstitialAdOpened();
    void OnRewardedVideoAdStarted(const std::string& placement);
    void OnInterstitialAdClosed();
    void OnRewardedVideoAdClosed(const std::string& placement);
    // Heard from the console's module-visibility event; does nothing.
    void OnConsoleVisibilityChanged(bool visible);

    // Seconds of real time since start (Engine::Time::realtimeSinceStartup unless a test puts a clock in place;
    // nullptr restores it).
    static double Now();
    static void SetClock(std::function<double()> clock);

    void Awake() override;
    void OnDestroy() override;

private:
    void LinkToSdk();
    void UnlinkFromSdk();

    int consoleListener_ = 0;
    int sceneListener_ = 0;
    Engine::Ref<Madrigo> linked_;
    int sdkListeners_[4] = {0, 0, 0, 0};
};

}  // namespace TarvoGames
