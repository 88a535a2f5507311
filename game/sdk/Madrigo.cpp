/*
 * Keeps one registered component alive across scenes and passes the game's SDK calls to the bridge
 * it owns. Awake registers the instance, installs the scheduler, applies the debug setting and
 * then starts the bridge, at once or through a queue that is polled while the network is away. Ad
 * requests skip the queue: offline they raise a failure event instead. Pause changes reach the
 * bridge only from the registered instance, with a launch in the foreground reported as a resume
 * and quitting as a pause.
 */
#include "game/sdk/Madrigo.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Reachability.h"
#include "game/sdk/TarvoGamesLog.h"

namespace TarvoGames {

Madrigo::Madrigo() : tarvoBridge(std::make_unique<TarvoBridge>(events)) {}

// The wait's callback captures this, so it must not stay scheduled once the component is gone.
Madrigo::~Madrigo() { SdkScheduler::Cancel(unreachableNetworkTaskDelay); }

Madrigo* Madrigo::Instance() {
    if (Madrigo* m = _instance.get()) return m;
    if (Madrigo* found = Engine::SceneManager::FindComponent<Madrigo>(true)) {
        _instance = found;
        return found;
    }
    TarvoGamesLog::Warning(
        "[Madrigo] Madrigo is not initialized: place its template object in the first scene. Creating one now.");
    Engine::SceneObject* object = Engine::SceneObject::Create("Madrigo");
    Madrigo* made = object->AddComponent<Madrigo>();
    _instance = made;
    return made;
}

bool Madrigo::IsNetworkReachable() const { return Engine::Reachability::IsReachable(); }

void Madrigo::Awake() {
    // A second component, such as one from a reloaded first scene, removes its whole scene object
    // and stops here, before it adds a listener or starts its bridge.
    if (Madrigo* other = _instance.get(); other && other != this) {
        Engine::SceneObject::Destroy(&sceneObject());
        return;
    }
    _instance = this;
    Engine::SceneManager::DontDestroyOnLoad(&sceneObject());
    SdkScheduler::Install();
    // A phone pauses the app before it ends it; a desktop just quits. Either way the session ends paused.
    quitListener_ = Engine::Application::AddQuitListener([this] {
        // Skipped when already paused, so that quitting does not report a second pause in a row.
        if (!Engine::Application::isPaused()) OnApplicationPause(true);
    });

    // Plain messages and warnings without a stack trace, errors with one.
    Engine::Log::SetStackTraceOnError(true);
    // Set before the first message and before the bridge starts, so both run under the chosen
    // setting.
    SetDebug(debugEnabled);
    TarvoGamesLog::Debug("[Madrigo] Initializing Madrigo");
    CheckNetworkReachabilityBeforeAction("TarvoBridge.Initialize", [this] { tarvoBridge->Initialize(); });
}

void Madrigo::Start() {
    // The engine reports no resume at launch; the app starting in the foreground is the first one.
    if (registered() && !Engine::Application::isPaused()) OnApplicationPause(false);
}

void Madrigo::OnDestroy() {
    SdkScheduler::Cancel(unreachableNetworkTaskDelay);
    if (quitListener_) Engine::Application::RemoveQuitListener(quitListener_);
    quitListener_ = 0;
    // A duplicate being destroyed must not clear the reference to the instance that stays.
    if (registered()) _instance.Reset();
}

void Madrigo::OnApplicationPause(bool paused) {
    if (!registered()) return;
    tarvoBridge->OnApplicationPause(paused);
}

void Madrigo::SetDebug(bool enabled) {
    TarvoGamesLog::debugEnabled = enabled;
    tarvoBridge->SetDebug(enabled);
}

void Madrigo::ShowRewardedVideoAd(const std::string& placementId) {
    if (IsNetworkReachable()) tarvoBridge->ShowRewardedVideoAd(placementId);
    else events.onRewardedVideoAdShowFailed.Raise(placementId);
}

void Madrigo::ShowInsterstitial(const std::string& placementId) {
    if (IsNetworkReachable()) tarvoBridge->ShowInsterstitial(placementId);
    else events.onInterstitialAdShowFailed.Raise(placementId);
}

// The short forms fill in size BANNER, position BOTTOM and a clear colour where none is given and
// end in the full form, which alone tests the network.
void Madrigo::LoadBanner(const std::string& placementId) {
    LoadBanner(BannerSize::BANNER, BannerPosition::BOTTOM, placementId, Engine::Color::clear());
}
void Madrigo::LoadBanner(const std::string& placementId, Engine::Color backgroundColor) {
    LoadBanner(BannerSize::BANNER, BannerPosition::BOTTOM, placementId, backgroundColor);
}
void Madrigo::LoadBanner(const std::string& placementId, BannerPosition position) {
    LoadBanner(BannerSize::BANNER, position, placementId, Engine::Color::clear());
}
void Madrigo::LoadBanner(const std::string& placementId, BannerSize size) {
    LoadBanner(size, BannerPosition::BOTTOM, placementId, Engine::Color::clear());
}
void Madrigo::LoadBanner(BannerSize size, BannerPosition position, const std::string& placementId,
                         Engine::Color backgroundColor) {
    if (IsNetworkReachable()) tarvoBridge->LoadBanner(size, position, placementId, backgroundColor);
    else events.onBannerAdLoadFailed.Raise(placementId);
}

void Madrigo::CheckNetworkReachabilityBeforeAction(std::string actionName, std::function<void()> action) {
    if (IsNetworkReachable()) {
        action();
        return;
    }
    TarvoGamesLog::WarningFormat(
        "[Madrigo] Network not reachable. Deferring call to {0} until network available again.", {actionName});
    unreachableNetworkActionQueue.emplace_back(std::move(actionName), std::move(action));
    WaitForReachability();
}

void Madrigo::WaitForReachability() {
    // One wait serves the whole queue; later deferred calls join it instead of starting their own.
    if (unreachableNetworkTaskDelay && unreachableNetworkTaskDelay->pending()) return;
    // Dividing by 1000.0 gives 3.0 seconds. If the network returns 7 s after the first deferral,
    // the checks at about 3 and 6 s find it down and the one at about 9 s runs the queue, oldest
    // first.
    unreachableNetworkTaskDelay = SdkScheduler::After(REACHABILITY_WAIT_MS / 1000.0, [this] {
        if (IsNetworkReachable() && !unreachableNetworkActionQueue.empty()) {
            TarvoGamesLog::Debug("[Madrigo] Network recovered. Executing deferred actions");
            while (!unreachableNetworkActionQueue.empty()) {
                auto action = std::move(unreachableNetworkActionQueue.front().second);
                unreachableNetworkActionQueue.pop_front();
                action();
            }
            TarvoGamesLog::Debug("[Madrigo] Deferred actions successfully invoked");
        }
        // This wait is over; a handle left here could make WaitForReachability take it for a
        // running one.
        unreachableNetworkTaskDelay.reset();
        if (!IsNetworkReachable()) WaitForReachability();
    });
}

}  // namespace TarvoGames
