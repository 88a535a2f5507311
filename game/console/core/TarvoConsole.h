#pragma once
#include "game/console/core/VisibilityEvent.h"

namespace TarvoGames::TarvoConsole {

// The developer console's window.
class TarvoConsole {
public:
    static constexpr const char* Version = "v0.1.7";
    // Raised on every write of IsOpen with the written value (once with false at start-up).
    static inline VisibilityEvent OnConsoleVisibilityChanged;
    // Raised on every write of IsOpen while no module is pinned.
    static inline VisibilityEvent OnModuleVisibilityChanged;
};

}  // namespace TarvoGames::TarvoConsole
