#pragma once
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "game/sdk/AdPlaceholder.h"
#include "game/sdk/IMediator.h"
#include "game/sdk/SdkScheduler.h"

namespace TarvoGames {

// The ad mediator of development builds: "shows" an interstitial or a rewarded video for a fixed time of real
// time as a full-screen placeholder with a countdown (AdPlaceholder; it takes every touch while it is up and
// goes before the closed notification) and raises the notifications a real network would. Headless the
// placeholder is laid out and hit-tested all the same. One ad at a time; a show while one is open fails
// through its notification.
class DevelopmentMediator : public IMediatorWithInitializationCallback {
public:
    static constexpr const char* TypeName = "TarvoGames.DevelopmentMediator";
    // How long each placeholder stays up, in seconds of real time.
    static constexpr double INTERSTITIAL_SECONDS = 3.0;
    static constexpr double REWARDED_VIDEO_SECONDS = 5.0;
    static void Register();

    ~DevelopmentMediator() override;

    void SetEvents(Events* events) override { events_ = events; }
    using IMediatorWithInitializationCallback::Initialize;
    // Ready at once: both ad kinds become available.
    void Initialize(std::function<void()> onInitialized) override;

    bool IsRewardedVideoAdAvailable(const std::string& placementId) override;
    // Started now; ended, rewarded and closed REWARDED_VIDEO_SECONDS later.
    void ShowRewardedVideoAd(const std::string& placementId) override;
    bool IsInterstitialAvailable(const std::string& placementId) override;
    // Opened and shown now; closed INTERSTITIAL_SECONDS later.
    void ShowInterstitial(const std::string& placementId) override;
    // Loaded at the next pass of the SDK's scheduler.
    void LoadBanner(BannerSize size, BannerPosition position, const std::string& placementId,
                    Engine::Color backgroundColor) override;
    void ShowBanner(const std::string& placementId) override;
    void HideBanner(const std::string& placementId) override;
    void DestroyBanner(const std::string& placementId) override;

    bool adShowing() const { return showing_ != nullptr; }
    // The placeholder of the open ad, or nullptr.
    AdPlaceholder* placeholder() const { return placeholder_.get(); }
    // Whether a loaded banner of the placement is on screen.
    bool bannerVisible(const std::string& placementId) const;

private:
    struct Banner {
        bool loaded = false, visible = false;
        TaskHandle load;
    };
    bool ready() const { return initialized_ && !showing_; }
    void ClosePlaceholder();
    Events* events_ = nullptr;
    bool initialized_ = false;
    TaskHandle showing_;
    Engine::Ref<AdPlaceholder> placeholder_;
    std::map<std::string, Banner> banners_;
};

}  // namespace TarvoGames
