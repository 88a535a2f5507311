#include "game/ads/AdsPlacement.h"

#include "engine/core/SceneManager.h"
#include "game/ads/AdsManager.h"
#include "game/sdk/Madrigo.h"

namespace TarvoGames {

namespace {

// The SDK facade of the run, without making one where a scene has none.
Madrigo* Sdk() { return Engine::SceneManager::FindComponent<Madrigo>(true) ? Madrigo::Instance() : nullptr; }

}  // namespace

bool AdsPlacement::ShowInterstitial() {
    if (!AdsManager::Instance()->TryShowInterstitial(placementName)) return false;
    if (Madrigo* sdk = Sdk()) sdk->ShowInsterstitial(placementName);
    return true;
}

bool AdsPlacement::ShowRewardVideo() {
    if (!AdsManager::Instance()->TryShowRewardVideo(placementName)) return false;
    if (Madrigo* sdk = Sdk()) sdk->ShowRewardedVideoAd(placementName);
    return true;
}

}  // namespace TarvoGames
