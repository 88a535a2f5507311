/*
 * Prints the console's registry as tab-separated text, rescanning the registered types first so
 * that the listing doesn't depend on an earlier load.
 */
#include "game/console/core/DebuggablesListing.h"

#include "game/console/core/DebugConsole.h"
#include "game/console/core/DebugTypeNames.h"
#include "game/console/core/ReflectionCore.h"

namespace TarvoGames::TarvoConsole {

std::string DebuggablesListing::Line(const std::string& group, const PropertyMeta& meta) {
    std::string line = group + "\t" + meta.propertyName + "\t" + DebugTypeNames::KindName(meta.propertyType);
    if (meta.isStatic) line += " static";
    if (meta.IsReadOnly()) line += " read-only";
    return line;
}

int DebuggablesListing::Print(std::FILE* out) {
    ReflectionCore::LoadDebuggableData();
    for (const auto& [group, entries] : DebugConsole::Groups())
        for (const auto& [key, meta] : entries) std::fprintf(out, "%s\n", Line(group, meta).c_str());
    // The flush pushes buffered lines out, so a write error that shows up there becomes result 1
    // instead of 0.
    return std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace TarvoGames::TarvoConsole
