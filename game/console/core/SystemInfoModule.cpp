/*
 * Keeps the visibility flag and the object's active state in step.
 */
#include "game/console/core/SystemInfoModule.h"

#include "engine/core/SceneObject.h"

namespace TarvoGames::TarvoConsole {

void SystemInfoModule::SetIsVisible(bool visible) {
    _isVisible = visible;
    sceneObject().SetActive(visible);
}

}  // namespace TarvoGames::TarvoConsole
