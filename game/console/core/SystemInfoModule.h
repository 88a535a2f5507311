#pragma once
#include "game/console/core/TarvoConsoleModule.h"

namespace TarvoGames::TarvoConsole {

// Hosts the system-information page; it stays inside the window and cannot be pinned.
class SystemInfoModule : public TarvoConsoleModule {
public:
    bool IsVisible() const override { return _isVisible; }
    void SetIsVisible(bool visible) override;
    void SetDisplayMode(DisplayMode) override {}
    bool CanBeLocked() const override { return false; }

private:
    bool _isVisible = false;
};

}  // namespace TarvoGames::TarvoConsole
