#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace TarvoGames::TarvoConsole {

// The base of every module of the console window: what its menu entry and header are titled, whether it is
// pinned over the game, and how it shows itself inside the window or over the game.
class TarvoConsoleModule : public Engine::Behaviour {
public:
    enum class DisplayMode {
        // The console is closed; a pinned module shows over the game.
        InGame = 0,
        // The module shows inside the console window.
        InConsole = 1,
    };

    std::string moduleName;
    // Pinned: stays on screen over the game when the console closes. Every run starts unpinned.
    bool KeepInGame = false;

    virtual bool IsVisible() const = 0;
    virtual void SetIsVisible(bool visible) = 0;
    virtual void SetDisplayMode(DisplayMode mode) = 0;
    // Whether the module may be pinned.
    virtual bool CanBeLocked() const = 0;
};

}  // namespace TarvoGames::TarvoConsole
