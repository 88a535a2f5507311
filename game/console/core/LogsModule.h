#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/console/core/ILogViewer.h"
#include "game/console/core/TarvoConsoleModule.h"

namespace TarvoGames::TarvoConsole {

// Hosts the log viewer: inside the window it shows the whole log; pinned over the game it covers the top
// fifth of the in-game parent with its close and resize buttons, and counts new lines in its pop-up while its
// window is hidden.
class LogsModule : public TarvoConsoleModule {
public:
    Engine::Ref<Engine::UiRect> inConsoleRoot;
    Engine::Ref<Engine::UiRect> inGameRoot;
    Engine::Ref<ILogViewer> logViewer;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> resizeButton;

    bool IsVisible() const override { return _isVisible; }
    void SetIsVisible(bool visible) override;
    void SetDisplayMode(DisplayMode mode) override;
    bool CanBeLocked() const override { return true; }

private:
    bool _isVisible = false;
};

}  // namespace TarvoGames::TarvoConsole
