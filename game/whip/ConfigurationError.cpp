/*
 * Builds and logs one error line per flag bit; the flags themselves belong to the caller.
 */
#include "game/whip/ConfigurationError.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

void ConfigurationError::Report(const Engine::Component& where, std::string_view type, std::string_view problem,
                                uint32_t& reported, uint32_t bit) {
    if (reported & bit) return;
    // With reported 1 and bit 2 the flags become 3, so the next call with bit 2 returns above.
    reported |= bit;
    std::string line(type);
    line += " on '";
    line += where.attached() ? where.name() : std::string("(unattached)");
    line += "': ";
    line += problem;
    Engine::Log::Error(line);
}
