#pragma once
#include "game/console/core/AtomicEvent.h"

namespace TarvoGames::TarvoConsole {

// A parameterless event, safe to subscribe to from any thread.
using ConsoleEvent = AtomicEvent<>;

}  // namespace TarvoGames::TarvoConsole
