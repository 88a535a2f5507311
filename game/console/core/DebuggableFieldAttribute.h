#pragma once
#include "game/console/core/DebuggableAttribute.h"

namespace TarvoGames::TarvoConsole {

// The marker of a field or property (TypeBuilder::DebugField); a member may carry several, and each one
// registers it again.
struct DebuggableFieldAttribute : DebuggableAttribute {
    using DebuggableAttribute::DebuggableAttribute;
};

}  // namespace TarvoGames::TarvoConsole
