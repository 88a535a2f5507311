#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UiRect.h"
#include "game/console/core/TarvoConsoleModule.h"

namespace TarvoGames::Performance {
class PerformanceManager;
}

namespace TarvoGames::TarvoConsole {

// Hosts the performance overlay: shows and hides it with the module and moves its rectangle between the
// in-game parent (first child there, drawn behind its siblings) and the in-console parent. Without an
// overlayManager set in data it takes the overlay the start-up hook placed, once there is one.
class PerformanceModule : public TarvoConsoleModule {
public:
    Engine::Ref<Engine::UiRect> inGameRoot;
    Engine::Ref<Engine::UiRect> inConsoleRoot;
    Engine::Ref<Performance::PerformanceManager> overlayManager;

    bool IsVisible() const override { return _isVisible; }
    void SetIsVisible(bool visible) override;
    void SetDisplayMode(DisplayMode mode) override;
    bool CanBeLocked() const override { return true; }

    // The overlay, or nullptr while there is none.
    Performance::PerformanceManager* Overlay();

private:
    bool _isVisible = false;
};

}  // namespace TarvoGames::TarvoConsole
