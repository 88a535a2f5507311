/*
 * Decides whether an ad may run now and switches the time scale as ads open and close. A granted
 * interstitial or rewarded request stamps the moment that the next check of its kind measures
 * from, both read through Now(). Awake hooks the console event and scene loading and tries to link
 * to the SDK; later scene loads try again until a link exists. Once linked, SDK notifications
 * reach the open and close handlers, and OnDestroy takes the hooks back.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/console/core/TarvoConsole.h"
#include "game/sdk/Madrigo.h"

namespace TarvoGames {

namespace {

// A function-local static is built on first use, so SetClock and Now work even during another
// file's static initialisation.
std::function<double()>& Clock() {
    static std::function<double()> clock;
    return clock;
}

}  // namespace

double AdsManager::Now() {
    const auto& clock = Clock();
    return clock ? clock() : Engine::Time::realtimeSinceStartup();
}

void AdsManager::SetClock(std::function<double()> clock) { Clock() = std::move(clock); }

bool AdsManager::CanDisplayInterstitial() const {
    // Before the first grant the stamp is the lowest float, so the gap is about 3.4e38 and passes
    // any ordinary interval. With an interval of 30 and a grant at 100, a request at 130 is
    // refused and one at 130.5 is granted.
    return (Now() - _lastInterstitialTime) > minTimeBetweenInterstitials && InterstitialEnabled && AdsEnabled;
}

bool AdsManager::CanDisplayRewarded() const {
    return (Now() - _lastRewardedTime) > minTimeBetweenRewarded && RewardedEnabled && AdsEnabled;
}

bool AdsManager::TryShowInterstitial(const std::string&) {
    if (!CanDisplayInterstitial()) return false;
    _lastInterstitialTime = static_cast<float>(Now());
    return true;
}

bool AdsManager::TryShowRewardVideo(const std::string&) {
    if (!CanDisplayRewarded()) return false;
    _lastRewardedTime = static_cast<float>(Now());
    return true;
}

bool AdsManager::LoadBanner(Engine::Color) { return CanDisplayBanner(); }

void AdsManager::OnInterstitialAdOpened() { Engine::Time::SetTimeScale(0); }
void AdsManager::OnRewardedVideoAdStarted(const std::string&) { Engine::Time::SetTimeScale(0); }
void AdsManager::OnInterstitialAdClosed() { Engine::Time::SetTimeScale(1); }
void AdsManager::OnRewardedVideoAdClosed(const std::string&) { Engine::Time::SetTimeScale(1); }
void AdsManager::OnConsoleVisibilityChanged(bool) {}

void AdsManager::Awake() {
    consoleListener_ = TarvoConsole::TarvoConsole::OnModuleVisibilityChanged.Subscribe(
        [self = Engine::Ref<AdsManager>(this)](bool visible) {
            if (AdsManager* m = self.get()) m->OnConsoleVisibilityChanged(visible);
        });
    if (interstitialAdsDelayFromAwake > 0) minTimeBetweenInterstitials = interstitialAdsDelayFromAwake;
    Engine::SceneManager::DontDestroyOnLoad(&sceneObject());
    // The SDK facade comes with the scenes; a later scene may bring the first one.
    LinkToSdk();
    // This callback holds a plain this, unlike the console one with its Ref, so OnDestroy must
    // remove it before the object goes away.
    sceneListener_ = Engine::SceneManager::AddSceneLoadedListener([this](Engine::Scene&) { LinkToSdk(); });
}

void AdsManager::OnDestroy() {
    TarvoConsole::TarvoConsole::OnModuleVisibilityChanged.Unsubscribe(consoleListener_);
    Engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
    UnlinkFromSdk();
}

void AdsManager::LinkToSdk() {
    // Scene loads call this repeatedly; without the check the same four handlers would be added
    // again and their old ids overwritten.
    if (linked_) return;
    // Only an SDK that exists: asking Madrigo::Instance() first would make one.
    if (!Engine::SceneManager::FindComponent<Madrigo>(true)) return;
    Madrigo* sdk = Madrigo::Instance();
    linked_ = sdk;
    Engine::Ref<AdsManager> self(this);
    Events& e = sdk->events;
    // The slot order is shared with UnlinkFromSdk: each index must be removed from the event it
    // was added to.
    sdkListeners_[0] = e.onInterstitialAdOpened.Add([self](const std::string&) {
        if (AdsManager* m = self.get()) m->OnInterstitialAdOpened();
    });
    sdkListeners_[1] = e.onInterstitialAdClosed.Add([self](const std::string&) {
        if (AdsManager* m = self.get()) m->OnInterstitialAdClosed();
    });
    sdkListeners_[2] = e.onRewardedVideoAdStarted.Add([self](const std::string& placement) {
        if (AdsManager* m = self.get()) m->OnRewardedVideoAdStarted(placement);
    });
    sdkListeners_[3] = e.onRewardedVideoAdClosed.Add([self](const std::string& placement) {
        if (AdsManager* m = self.get()) m->OnRewardedVideoAdClosed(placement);
    });
}

void AdsManager::UnlinkFromSdk() {
    // Fetch the pointer before Reset clears the reference. If the SDK is already gone, there is no
    // event list left to remove from.
    Madrigo* sdk = linked_.get();
    linked_.Reset();
    if (!sdk) return;
    Events& e = sdk->events;
    e.onInterstitialAdOpened.Remove(sdkListeners_[0]);
    e.onInterstitialAdClosed.Remove(sdkListeners_[1]);
    e.onRewardedVideoAdStarted.Remove(sdkListeners_[2]);
    e.onRewardedVideoAdClosed.Remove(sdkListeners_[3]);
}

}  // namespace TarvoGames
