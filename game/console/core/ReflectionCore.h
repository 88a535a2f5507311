#pragma once
#include <string_view>

#include "engine/core/TypeRegistry.h"
#include "game/console/core/DebuggableAttribute.h"
#include "game/console/core/PropertyMeta.h"

namespace TarvoGames::TarvoConsole {

// Fills the DebugConsole from the debuggable markers of the type registry. Types are registered module by
// module in a fixed order (engine, console, game), so the scan visits the console's types before the game's;
// the engine's own types (and any other platform namespace) are left out. Within a type: fields, then
// properties, then actions; each of the three the type's own public members in registration order first, then
// those of its bases (inherited static members excepted). One registration per marker and named group.
class ReflectionCore {
public:
    // Scans everything once more; entries already present replace themselves in place.
    static void LoadDebuggableData();
    // Registers meta once per group of marker, in list order; under "" when it names none.
    static void AddDebuggableItem(const DebuggableAttribute& marker, const PropertyMeta& meta);
    // Whether types of this full name belong to the platform, not to the console or the game.
    static bool IsPlatformType(std::string_view fullName);
    // The entries of one type, registered as LoadDebuggableData does.
    static void ScanType(const Engine::TypeInfo& type);
};

}  // namespace TarvoGames::TarvoConsole
