/*
 * Describes the ads components to the type registry and puts the ads gate into the running game.
 * Install queues PlaceGate for after the first scene load, and PlaceGate clones the gate's
 * template unless a gate is already there.
 */
#include "game/ads/AdsModule.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsPlacement.h"

namespace TarvoGames {

void AdsModule::RegisterTypes(Engine::TypeRegistry& r) {
    using A = AdsManager;
    r.Add<A, Engine::Behaviour>("TarvoGames::AdsManager")
        .Field("InterstitialEnabled", &A::InterstitialEnabled)
        .DebugField({"Ads"})
        .Field("RewardedEnabled", &A::RewardedEnabled)
        .DebugField({"Ads"})
        .Field("BannersEnabled", &A::BannersEnabled)
        .DebugField({"Ads"})
        .Field("AdsEnabled", &A::AdsEnabled)
        .DebugField({"Ads"})
        .Field("minTimeBetweenInterstitials", &A::minTimeBetweenInterstitials)
        .Field("minTimeBetweenRewarded", &A::minTimeBetweenRewarded)
        .Field("interstitialAdsDelayFromAwake", &A::interstitialAdsDelayFromAwake)
        .Property("CanDisplayInterstitial", &A::CanDisplayInterstitial)
        .Property("CanDisplayRewarded", &A::CanDisplayRewarded)
        .Property("CanDisplayBanner", &A::CanDisplayBanner)
        .Method("OnInterstitialAdOpened", &A::OnInterstitialAdOpened)
        .Method("OnRewardedVideoAdStarted", &A::OnRewardedVideoAdStarted)
        .Method("OnInterstitialAdClosed", &A::OnInterstitialAdClosed)
        .Method("OnRewardedVideoAdClosed", &A::OnRewardedVideoAdClosed);
    r.Add<AdsPlacement, Engine::Behaviour>("TarvoGames::AdsPlacement")
        .Field("placementName", &AdsPlacement::placementName)
        .Method("ShowInterstitial", &AdsPlacement::ShowInterstitial)
        .Method("ShowRewardVideo", &AdsPlacement::ShowRewardVideo);
}

void AdsModule::PlaceGate() {
    // Singleton leaves a second instance alone, so a duplicate gate has to be prevented here. This
    // also makes repeated calls harmless.
    if (Engine::SceneManager::FindComponent<AdsManager>(true)) return;
    Engine::TemplateRef gate = Engine::Resources::LoadTemplate(GateTemplate);
    // If the template does not load, no gate is made here; the first AdsManager::Instance() call
    // then creates one with the defaults from the header.
    if (gate) Engine::Instantiate(gate);
}

void AdsModule::Install() {
    // The flag lives as long as the process, so repeated Install calls queue a single hook.
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Waiting for the first scene lets PlaceGate find a gate that the scene itself brought.
    Engine::StartupHooks::AddAfterFirstSceneLoad([] { PlaceGate(); });
}

}  // namespace TarvoGames
