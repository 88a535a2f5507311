/*
 * Shows or hides the module's own object and refits its rectangle under one of two roots. Awake
 * must run before a display mode can take effect, since it fetches the rectangle that
 * SetDisplayMode moves.
 */
#include "game/console/core/LiveDebugModule.h"

#include "engine/core/SceneObject.h"
#include "game/console/core/ModuleParenting.h"

namespace TarvoGames::TarvoConsole {

void LiveDebugModule::Awake() {
    instance_ = this;
    _rectTransform = GetComponent<Engine::UiRect>();
}

void LiveDebugModule::SetIsVisible(bool visible) {
    _isVisible = visible;
    sceneObject().SetActive(visible);
}

void LiveDebugModule::SetDisplayMode(DisplayMode mode) {
    Engine::UiRect* rect = _rectTransform.get();
    if (!rect) return;
    ModuleParenting::FillUnder(*rect, mode == DisplayMode::InGame ? inGameRoot.get() : inConsoleRoot.get());
}

}  // namespace TarvoGames::TarvoConsole
