#include "game/console/core/LogsModule.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace TarvoGames::TarvoConsole {

void LogsModule::SetIsVisible(bool visible) {
    _isVisible = visible;
    sceneObject().SetActive(visible);
    // Over the game the viewer lives under the in-game root, outside this object: it goes with the module,
    // so that an unpinned log module shows nothing (its pop-up included) while the console is closed.
    if (ILogViewer* viewer = logViewer.get()) viewer->sceneObject().SetActive(visible);
}

void LogsModule::SetDisplayMode(DisplayMode mode) {
    ILogViewer* viewer = logViewer.get();
    if (!viewer) return;
    Engine::UiRect* rect = viewer->GetComponent<Engine::UiRect>();
    if (!rect) return;
    Engine::Transform& t = viewer->transform();
    Engine::UiRect* frame = t.childCount() > 0 ? t.GetChild(0)->sceneObject().GetComponent<Engine::UiRect>() : nullptr;
    const bool inGame = mode == DisplayMode::InGame;
    if (mode == DisplayMode::InGame || mode == DisplayMode::InConsole) {
        if (Engine::Button* b = closeButton.get()) b->sceneObject().SetActive(inGame);
        if (Engine::Button* b = resizeButton.get()) b->sceneObject().SetActive(inGame);
        Engine::UiRect* parent = inGame ? inGameRoot.get() : inConsoleRoot.get();
        if (parent) rect->SetParent(parent, false);
        if (inGame) rect->SetAsLastSibling();
        viewer->SetPopupEnabled(inGame);
        if (inGame) viewer->HideLogWindow();
        else viewer->ShowLogWindow();
        // Over the game the viewer covers the top fifth of its parent; in the window all of it.
        if (frame) frame->anchorMin.y = inGame ? 0.8f : 0.0f;
    }
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

}  // namespace TarvoGames::TarvoConsole
