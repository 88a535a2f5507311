#include "app/Registration.h"

#include "engine/assets/AssetsModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"
#include "game/sdk/SdkModule.h"

namespace App {

using namespace Engine;

void RegisterAllTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // Engine modules, in dependency order.
    CoreModule::RegisterTypes(r);
    AssetsModule::RegisterTypes(r);
    AudioModule::RegisterTypes(r);
    // Console modules.
    // Game modules.
    TarvoGames::SdkModule::RegisterTypes(r);
}

}  // namespace App
