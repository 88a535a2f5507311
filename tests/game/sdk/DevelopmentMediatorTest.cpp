// The development ad mediator: what a shown ad raises, and when, in real time.
#include "game/sdk/DevelopmentMediator.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/game/sdk/SdkTestWorld.h"

using namespace SdkTesting;

namespace {

// An SDK with the development mediator and a recording analytics back-end; every ad notification is logged.
struct WithMediator : SdkTestWorld {
    // The mediator and the analytics back-end are registered before MakeMadrigo because the
    // back-ends are created inside that call; the mediator list is read straight after it.
    WithMediator() {
        DevelopmentMediator::Register();
        AddAnalytics("N1");
        madrigo = MakeMadrigo();
        Events& e = madrigo->events;
        // Builds one handler per label, logging the label, a space and the placement id, so a
        // start for rv-1 is heard as "rv started rv-1".
        auto note = [this](const char* what) {
            return [this, what](const std::string& p) { heard.push_back(std::string(what) + " " + p); };
        };
        e.onRewardedVideoAdStarted.Add(note("rv started"));
        e.onRewardedVideoAdEnded.Add(note("rv ended"));
        // This notification carries a VideoAdReward instead of a plain string, so it needs its own
        // handler to log in the same form.
        e.onRewardedVideoAdRewarded.Add([this](const VideoAdReward& r) { heard.push_back("rv rewarded " + r.placementId); });
        e.onRewardedVideoAdClosed.Add(note("rv closed"));
        e.onRewardedVideoAdShowFailed.Add(note("rv failed"));
        e.onInterstitialAdOpened.Add(note("is opened"));
        e.onInterstitialAdShowSucceeded.Add(note("is shown"));
        e.onInterstitialAdClosed.Add(note("is closed"));
        e.onInterstitialAdShowFailed.Add(note("is failed"));
        e.onBannerAdLoaded.Add(note("banner loaded"));
        // The list keeps ownership and the fixture borrows the pointer. The cast gives null if the
        // front mediator is of another type, which the first test asserts against.
        mediator = dynamic_cast<DevelopmentMediator*>(madrigo->tarvoBridge->mediatorList()->front().get());
        Step();
    }
    Madrigo* madrigo = nullptr;
    DevelopmentMediator* mediator = nullptr;
    std::vector<std::string> heard;
};

}  // namespace

TEST(DevelopmentMediator, ARewardedVideoStartsNowAndEndsRewardsAndClosesFiveSecondsLater) {
    WithMediator w;
    ASSERT_TRUE(w.mediator);
    EXPECT_TRUE(w.madrigo->IsRewardedVideoAdAvailable("rv-1"));
    w.madrigo->ShowRewardedVideoAd("rv-1");
    // No frame has run since the show call, so the start was raised inside it.
    EXPECT_EQ(w.heard, std::vector<std::string>{"rv started rv-1"});
    EXPECT_FALSE(w.madrigo->IsRewardedVideoAdAvailable("rv-1"));

    Engine::Time::SetTimeScale(0);  // the game pauses for the ad; the ad's clock does not
    // The two steps bracket the five-second mark: nothing new at 4.9, all three closing
    // notifications by 5.1.
    w.StepSeconds(4.9);
    EXPECT_EQ(w.heard.size(), 1u);
    w.StepSeconds(0.2);
    EXPECT_EQ(w.heard, (std::vector<std::string>{"rv started rv-1", "rv ended rv-1", "rv rewarded rv-1", "rv closed rv-1"}));
    EXPECT_TRUE(w.madrigo->IsRewardedVideoAdAvailable("rv-1"));
    EXPECT_TRUE(w.log.Has("design count_rv-is_watched 0"));
}

TEST(DevelopmentMediator, RewardedAdsOneToFourThroughTheMediatorCountEverySecond) {
    WithMediator w;
    for (int i = 0; i < 4; ++i) {
        w.madrigo->ShowRewardedVideoAd("rv");
        // The extra 0.1 seconds lets each ad close before the next show, which would otherwise be
        // refused because an ad is still open.
        w.StepSeconds(DevelopmentMediator::REWARDED_VIDEO_SECONDS + 0.1);
    }
    EXPECT_EQ(w.log.Count("design count_rv-is_watched 0"), 4);
    EXPECT_EQ(w.log.Count("design count_2rv_watched 0"), 2);
}

TEST(DevelopmentMediator, AnInterstitialOpensAndCountsAtOnceAndClosesThreeSecondsLater) {
    WithMediator w;
    w.madrigo->ShowInsterstitial("is-1");
    EXPECT_EQ(w.heard, (std::vector<std::string>{"is opened is-1", "is shown is-1"}));
    EXPECT_TRUE(w.log.Has("design count_rv-is_watched 0"));
    // Checked at 2.9 and 3.1 seconds, either side of the three-second close.
    w.StepSeconds(2.9);
    EXPECT_EQ(w.heard.size(), 2u);
    w.StepSeconds(0.2);
    EXPECT_EQ(w.heard.back(), "is closed is-1");
}

TEST(DevelopmentMediator, AShowWhileAnAdIsOpenFailsThroughItsNotification) {
    WithMediator w;
    w.madrigo->ShowInsterstitial("is-1");
    w.madrigo->ShowRewardedVideoAd("rv-2");
    w.madrigo->ShowInsterstitial("is-3");
    // Rewarded videos and interstitials block each other, and a refusal names the refused
    // placement, not the one that is open.
    EXPECT_EQ(w.heard, (std::vector<std::string>{"is opened is-1", "is shown is-1", "rv failed rv-2", "is failed is-3"}));
}

TEST(DevelopmentMediator, ABannerLoadsOnTheNextPassAndShowsOnlyOnceLoaded) {
    WithMediator w;
    w.madrigo->LoadBanner("b-1");
    // Without a frame in between the banner is still loading, so this show leaves it hidden.
    w.madrigo->ShowBanner("b-1");
    EXPECT_FALSE(w.mediator->bannerVisible("b-1"));
    w.Step();
    EXPECT_EQ(w.heard, std::vector<std::string>{"banner loaded b-1"});
    w.madrigo->ShowBanner("b-1");
    EXPECT_TRUE(w.mediator->bannerVisible("b-1"));
    w.madrigo->HideBanner("b-1");
    EXPECT_FALSE(w.mediator->bannerVisible("b-1"));
}
