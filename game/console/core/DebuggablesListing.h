#pragma once
#include <cstdio>
#include <string>

#include "game/console/core/PropertyMeta.h"

namespace TarvoGames::TarvoConsole {

// whip --list-debuggables: the registry, one entry a line in registry order,
// GROUP<TAB>KEY<TAB>KIND with " static" and " read-only" appended where they apply.
class DebuggablesListing {
public:
    static std::string Line(const std::string& group, const PropertyMeta& meta);
    // Scans the registered types (ReflectionCore::LoadDebuggableData) and prints every entry to out.
    static int Print(std::FILE* out);
};

}  // namespace TarvoGames::TarvoConsole
