#pragma once
#include "game/console/core/AtomicEvent.h"

namespace TarvoGames::TarvoConsole {

// An event with one bool (shown or hidden), safe to subscribe to from any thread.
using VisibilityEvent = AtomicEvent<bool>;

}  // namespace TarvoGames::TarvoConsole
