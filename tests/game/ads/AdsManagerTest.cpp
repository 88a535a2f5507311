// The ads gate: switches, strict minimum intervals of real time, the time scale while an ad is open, and the
// SDK's ad notifications reaching it.
#include "game/ads/AdsManager.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/AdsModule.h"
#include "game/ads/AdsPlacement.h"
#include "game/console/core/TarvoConsole.h"
#include "game/sdk/SdkModule.h"
#include "tests/game/sdk/SdkTestWorld.h"

using namespace TarvoGames;

namespace {

// Gives the ads tests a clock they move by hand. The manager reads now through a lambda, so adding
// to w.now lets seconds pass without stepping frames. Both the clock and the time scale outlive
// one world, which is why the destructor puts them back.
struct AdsWorld : SdkTesting::SdkTestWorld {
    double now = 1000;  // a clock that has run a while: "start" is not 0
    AdsWorld() {
        AdsModule::RegisterTypes(Engine::TypeRegistry::Instance());
        AdsManager::SetClock([this] { return now; });
    }
    ~AdsWorld() {
        // The installed lambda holds this world's address, so it has to go before the world does;
        // otherwise a manager in a later test would call into a dead object.
        AdsManager::SetClock(nullptr);
        // A test that stops between an ad's open and close would otherwise leave the game frozen
        // for the next one.
        Engine::Time::SetTimeScale(1);
    }
    // Adds the component to an inactive object and switches the object on last, so the manager
    // wakes with its intervals already filled in. The order matters for the delay, which replaces
    // the interstitial minimum during activation.
    AdsManager* Make(float minInterstitial, float minRewarded = 0, float delayFromAwake = 0) {
        Engine::SceneObject* o = Create("Ads");
        o->SetActive(false);
        auto* ads = o->AddComponent<AdsManager>();
        ads->minTimeBetweenInterstitials = minInterstitial;
        ads->minTimeBetweenRewarded = minRewarded;
        ads->interstitialAdsDelayFromAwake = delayFromAwake;
        o->SetActive(true);
        return ads;
    }
};

TEST(AdsManager, IntervalsAreStrictRealTimeAndOnlyAGrantMovesTheTimer) {
    AdsWorld w;
    AdsManager* ads = w.Make(30);
    EXPECT_TRUE(ads->TryShowInterstitial("a"));  // the first request, whatever the minimum
    w.now += 10;
    EXPECT_FALSE(ads->TryShowInterstitial("a"));
    w.now += 20;  // exactly 30 s after the grant: refused, the gap must be longer
    EXPECT_FALSE(ads->CanDisplayInterstitial());
    w.now += 1;  // 31 s after the grant; the refusals at 10 s and 30 s did not move the timer
    EXPECT_TRUE(ads->TryShowInterstitial("a"));
    // The grant one line up restarted the timer at 1031, so the gap is now 0 s.
    EXPECT_FALSE(ads->TryShowInterstitial("a"));
}

TEST(AdsManager, DelayFromAwakeReplacesTheIntervalButTheFirstAdIsStillGranted) {
    AdsWorld w;
    AdsManager* ads = w.Make(30, 0, 60);
    // Already replaced when Make returns: the 30 passed in has become the delay's 60.
    EXPECT_EQ(ads->minTimeBetweenInterstitials, 60);
    EXPECT_TRUE(ads->TryShowInterstitial("a"));
    // 45 s would satisfy the old minimum of 30 but not 60. The next step brings the gap to 61 s,
    // just past the new minimum.
    w.now += 45;
    EXPECT_FALSE(ads->TryShowInterstitial("a"));
    w.now += 16;
    EXPECT_TRUE(ads->TryShowInterstitial("a"));
}

TEST(AdsManager, KindsAreIndependent) {
    AdsWorld w;
    AdsManager* ads = w.Make(30, 30);
    EXPECT_TRUE(ads->TryShowInterstitial("a"));
    EXPECT_TRUE(ads->TryShowRewardVideo("r"));
    // Each kind has its own timer: the interstitial did not hold back the rewarded video, yet 5 s
    // later both are inside their own 30 s.
    w.now += 5;
    EXPECT_FALSE(ads->TryShowRewardVideo("r"));
    EXPECT_FALSE(ads->CanDisplayInterstitial());
    // Switching interstitials off, with both timers still running, has no bearing on banners.
    ads->InterstitialEnabled = false;
    EXPECT_TRUE(ads->LoadBanner({0, 0, 0, 1}));
}

TEST(AdsManager, SwitchesRefuseEverythingWithoutMovingTimers) {
    // One row per switch. The member pointer lets a single loop turn off a different flag each
    // time, and the three booleans are the answers expected while it is off.
    struct Case {
        const char* name;
        bool AdsManager::*flag;
        bool interstitial, rewarded, banner;
    };
    const Case cases[] = {
        {"AdsEnabled", &AdsManager::AdsEnabled, false, false, false},
        {"InterstitialEnabled", &AdsManager::InterstitialEnabled, false, true, true},
        {"RewardedEnabled", &AdsManager::RewardedEnabled, true, false, true},
        {"BannersEnabled", &AdsManager::BannersEnabled, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world and manager for each row, so no grant from the previous row can cause a
        // refusal in this one.
        AdsWorld w;
        AdsManager* ads = w.Make(30, 30);
        ads->*c.flag = false;
        EXPECT_EQ(ads->TryShowInterstitial("a"), c.interstitial);
        EXPECT_EQ(ads->TryShowRewardVideo("r"), c.rewarded);
        EXPECT_EQ(ads->LoadBanner({1, 1, 1, 1}), c.banner);
        EXPECT_EQ(ads->CanDisplayBanner(), c.banner);
        // lowest() is the timer's value before any grant. Finding it unchanged after a refused
        // request shows that the refusal was not recorded as an ad shown.
        if (!c.interstitial) {
            EXPECT_EQ(ads->_lastInterstitialTime, std::numeric_limits<float>::lowest());
        }
        if (!c.rewarded) {
            EXPECT_EQ(ads->_lastRewardedTime, std::numeric_limits<float>::lowest());
        }
        ads->*c.flag = true;  // takes effect at the next query
        EXPECT_TRUE(ads->CanDisplayBanner());
    }
}

TEST(AdsManager, IntervalsRunOnTheEngineRealTimeWhileTheGameIsPaused) {
    AdsWorld w;
    // Removes the hand-moved clock, so the manager falls back to the engine's real time, which
    // keeps running while the time scale is 0.
    AdsManager::SetClock(nullptr);
    AdsManager* ads = w.Make(1);
    EXPECT_TRUE(ads->TryShowInterstitial("a"));
    ads->OnInterstitialAdOpened();
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    const double gameTime = Engine::Time::time();
    w.StepSeconds(0);  // game time does not move at scale 0: step frames instead
    // These frames have to add up to more than the 1 s minimum in real time, while the exact
    // comparison below shows that game time did not move at all.
    w.Step(70);
    EXPECT_EQ(Engine::Time::time(), gameTime);
    EXPECT_TRUE(ads->CanDisplayInterstitial());
    ads->OnInterstitialAdClosed();
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    ads->OnRewardedVideoAdClosed("r");  // closed without an open: still 1
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST(AdsManager, InstanceFindsTheOneInTheScenesOrMakesOneNamedAfterTheType) {
    {
        AdsWorld w;
        AdsManager* made = AdsManager::Instance();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->sceneObject().name, "AdsManager");
        // The second call finds the manager made by the first instead of making another.
        EXPECT_EQ(AdsManager::Instance(), made);
    }
    AdsWorld w;  // the last run's instance is gone with its world
    AdsManager* placed = w.Make(30);
    EXPECT_EQ(AdsManager::Instance(), placed);
}

TEST(AdsManager, TheSdksAdNotificationsPauseTheGameAndAPlacementAsksTheGateFirst) {
    AdsWorld w;
    Madrigo* sdk = w.MakeMadrigo();
    AdsManager* ads = w.Make(30);
    // Nothing here calls the manager directly. The time scale changes only if the manager itself
    // listens to the SDK's events.
    sdk->events.onInterstitialAdOpened.Raise("level_end");
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    sdk->events.onInterstitialAdClosed.Raise("level_end");
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    // For rewarded videos the pause hangs on the started notification, where interstitials use the
    // opened one.
    sdk->events.onRewardedVideoAdStarted.Raise("r");
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    sdk->events.onRewardedVideoAdClosed.Raise("r");
    EXPECT_EQ(Engine::Time::timeScale(), 1);

    auto* placement = w.Create("End")->AddComponent<AdsPlacement>();
    // The placement is handed no manager, yet its second request, 10 s later, is refused under the
    // 30 s minimum set on ads.
    EXPECT_TRUE(placement->ShowInterstitial());
    w.now += 10;
    EXPECT_FALSE(placement->ShowInterstitial());
    // Before a grant this is a huge negative number, so a positive value proves that the
    // placement's ad went through this very manager.
    EXPECT_GT(ads->_lastInterstitialTime, 0);
}

TEST(AdsManager, ListensToTheConsolesModuleVisibilityWhileItLives) {
    AdsWorld w;
    // The event is static and may have other listeners, so the test compares with a count taken
    // beforehand, not with zero.
    const int before = TarvoConsole::TarvoConsole::OnModuleVisibilityChanged.listenerCount();
    AdsManager* ads = w.Make(30);
    EXPECT_EQ(TarvoConsole::TarvoConsole::OnModuleVisibilityChanged.listenerCount(), before + 1);
    TarvoConsole::TarvoConsole::OnModuleVisibilityChanged.Raise(true);  // heard, and nothing changes
    EXPECT_TRUE(ads->CanDisplayInterstitial());
    Engine::SceneObject::Destroy(&ads->sceneObject());
    // The count is read a frame after Destroy, which leaves room for a removal that is completed
    // during the step.
    w.Step();
    EXPECT_EQ(TarvoConsole::TarvoConsole::OnModuleVisibilityChanged.listenerCount(), before);
}

}  // namespace
