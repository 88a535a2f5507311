/*
 * Looks the settings asset up by resource name at each call and keeps no pointer here.
 */
#include "game/console/core/TarvoConsoleSettings.h"

#include "engine/assets/Resources.h"

namespace TarvoGames::TarvoConsole {

TarvoConsoleSettings* TarvoConsoleSettings::GetOrCreateSettings() {
    return Engine::Resources::Load<TarvoConsoleSettings>(ResourceName);
}

}  // namespace TarvoGames::TarvoConsole
