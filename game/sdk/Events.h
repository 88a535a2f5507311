/*
 * Groups the notifications through which ad back-ends and the initialisation count speak to their
 * listeners. InitializationStatus owns an Events by value and raises onInitialized on it, while a
 * mediator gets a pointer through SetEvents and raises the ad ones.
 */
#pragma once
#include <string>

#include "game/sdk/Notification.h"

namespace TarvoGames {

// What a rewarded video grants, with the placement that showed it.
struct VideoAdReward {
    std::string placementId;
    std::string name;
    int amount = 0;
};

// The SDK's ad and initialisation notifications. The string-carrying ones pass the ad placement id.
class Events {
public:
    Notification<> onInitialized;

    Notification<const std::string&> onRewardedVideoAdClosed;
    // Carries no placement id: the flag stands for rewarded videos as a whole.
    Notification<bool> onRewardedVideoAvailabilityChanged;
    // DevelopmentMediator raises started at once, then ended, rewarded and closed, in that order,
    // when the time is up.
    Notification<const std::string&> onRewardedVideoAdStarted;
    Notification<const std::string&> onRewardedVideoAdEnded;
    Notification<const VideoAdReward&> onRewardedVideoAdRewarded;
    Notification<const std::string&> onRewardedVideoAdShowFailed;
    Notification<const std::string&> onRewardedVideoAdClicked;

    Notification<const std::string&> onInterstitialAdReady;
    Notification<const std::string&> onInterstitialAdLoadFailed;
    Notification<const std::string&> onInterstitialAdShowSucceeded;
    Notification<const std::string&> onInterstitialAdShowFailed;
    Notification<const std::string&> onInterstitialAdClicked;
    Notification<const std::string&> onInterstitialAdOpened;
    Notification<const std::string&> onInterstitialAdClosed;

    Notification<const std::string&> onBannerAdLeftApplication;
    Notification<const std::string&> onBannerAdScreenDismissed;
    Notification<const std::string&> onBannerAdScreenPresented;
    Notification<const std::string&> onBannerAdClicked;
    // DevelopmentMediator raises it for a load requested before Initialize.
    Notification<const std::string&> onBannerAdLoadFailed;
    Notification<const std::string&> onBannerAdLoaded;
};

}  // namespace TarvoGames
