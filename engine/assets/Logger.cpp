/*
 * Writes the given text to the engine's log behind "[log] ".
 */
#include "engine/assets/Logger.h"

#include "engine/core/Log.h"

namespace Engine {

void Logger::Log(const std::string& text) { Log::Raw("[log] " + text); }

}  // namespace Engine
