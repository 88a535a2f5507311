#pragma once
#include "game/console/core/DebuggableAttribute.h"

namespace TarvoGames::TarvoConsole {

// The marker of a parameterless method (TypeBuilder::DebugAction); one per method.
struct DebuggableActionAttribute : DebuggableAttribute {
    using DebuggableAttribute::DebuggableAttribute;
};

}  // namespace TarvoGames::TarvoConsole
