/*
 * Wires the SDK into the engine in two separate steps. Install does its work once: it installs the
 * scheduler, adds the hook that runs before the first scene loads and registers the back-ends.
 * RegisterTypes fills the type registry it is given with the engine core's types, three
 * enumerations and Madrigo, each SDK type under its qualified name.
 */
#include "game/sdk/SdkModule.h"

#include "engine/core/CoreModule.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/TypeRegistry.h"
#include "game/sdk/AnalyticsHelper.h"
#include "game/sdk/DevelopmentMediator.h"
#include "game/sdk/LocalAnalytics.h"
#include "game/sdk/LocalAttribution.h"
#include "game/sdk/Madrigo.h"
#include "game/sdk/SdkScheduler.h"

namespace TarvoGames {

void SdkModule::Install() {
    static bool registered = false;
    // Without this guard a second call would add the hook and the back-ends again.
    if (registered) return;
    registered = true;
    SdkScheduler::Install();
    Engine::StartupHooks::AddBeforeFirstSceneLoad([] { AnalyticsHelper::BeforeSceneLoad(); });
    RegisterBackends();
}

void SdkModule::RegisterBackends() {
    // The once-only flag belongs to Install; a direct call here runs all three registrations every
    // time.
    DevelopmentMediator::Register();
    LocalAttribution::Register();
    LocalAnalytics::Register();
}

void SdkModule::RegisterTypes(Engine::TypeRegistry& r) {
    Engine::CoreModule::RegisterTypes(r);
    // The strings repeat those NameOf returns, so a renamed enumerator must be changed in both
    // places.
    r.AddEnum<ProgressionStatus>("TarvoGames::ProgressionStatus", {{"Undefined", ProgressionStatus::Undefined},
                                                                    {"Start", ProgressionStatus::Start},
                                                                    {"Complete", ProgressionStatus::Complete},
                                                                    {"Fail", ProgressionStatus::Fail}});
    r.AddEnum<BannerSize>("TarvoGames::BannerSize", {{"BANNER", BannerSize::BANNER},
                                                      {"LARGE", BannerSize::LARGE},
                                                      {"RECTANGLE", BannerSize::RECTANGLE},
                                                      {"SMART", BannerSize::SMART}});
    r.AddEnum<BannerPosition>("TarvoGames::BannerPosition",
                              {{"TOP", BannerPosition::TOP}, {"BOTTOM", BannerPosition::BOTTOM}});
    // LoadBanner is overloaded, so the cast picks the form that takes only a placement id; size,
    // position and colour are then its defaults.
    r.Add<Madrigo, Engine::Behaviour>("TarvoGames::Madrigo")
        .Field("debugEnabled", &Madrigo::debugEnabled)
        .Method("SetDebug", &Madrigo::SetDebug)
        .Method("ShowRewardedVideoAd", &Madrigo::ShowRewardedVideoAd)
        .Method("ShowInsterstitial", &Madrigo::ShowInsterstitial)
        .Method("LoadBanner", static_cast<void (Madrigo::*)(const std::string&)>(&Madrigo::LoadBanner))
        .Method("ShowBanner", &Madrigo::ShowBanner)
        .Method("HideBanner", &Madrigo::HideBanner)
        .Method("DestroyBanner", &Madrigo::DestroyBanner)
        .Method("ValidateIntegration", &Madrigo::ValidateIntegration);
}

}  // namespace TarvoGames
