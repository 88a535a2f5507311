#pragma once
#include "game/data/DataKey.h"

namespace TarvoGames::Internal::DataBank {

// --trace-events: every raise through EventProvider and EventProvider<T> prints "[event] KEY" (an asset
// key by the asset's name), whether or not anyone listens. The untyped mirror channel is left out: it
// only repeats a raise already printed. Off by default; costs one test per raise when off.
class EventTrace {
public:
    static void SetEnabled(bool on) { enabled_ = on; }
    static bool enabled() { return enabled_; }
    static void Print(DataKey key);

private:
    static inline bool enabled_ = false;
};

}  // namespace TarvoGames::Internal::DataBank
