#include "game/sdk/SdkModule.h"

#include "engine/core/StartupHooks.h"
#include "game/sdk/AnalyticsHelper.h"
#include "game/sdk/DevelopmentMediator.h"
#include "game/sdk/LocalAnalytics.h"
#include "game/sdk/LocalAttribution.h"
#include "game/sdk/SdkScheduler.h"

namespace TarvoGames {

void SdkModule::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    SdkScheduler::Install();
    Engine::StartupHooks::AddBeforeFirstSceneLoad([] { AnalyticsHelper::BeforeSceneLoad(); });
    DevelopmentMediator::Register();
    LocalAttribution::Register();
    LocalAnalytics::Register();
}

}  // namespace TarvoGames
