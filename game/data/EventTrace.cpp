/*
 * Formats the log line of a traced raise, copying the name's view to concatenate it.
 */
#include "game/data/EventTrace.h"

#include <string>

#include "engine/core/Log.h"

namespace TarvoGames::Internal::DataBank {

void EventTrace::Print(DataKey key) { Engine::Log::Raw("[event] " + std::string(key.displayName())); }

}  // namespace TarvoGames::Internal::DataBank
