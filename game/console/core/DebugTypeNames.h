#pragma once
#include <string>

#include "engine/core/ValueType.h"

namespace TarvoGames::TarvoConsole {

// How the console names an entry's value type.
class DebugTypeNames {
public:
    // The short kind: float, int, bool, string, Vector2, Vector3, Color, action, or a registered type's class
    // name (JoystickData, ZoomSliderData, an enumeration); "?" for none.
    static std::string KindName(const Engine::ValueType* type);
    // With namespaces where the type has them ("TarvoGames::TarvoConsole::JoystickData", "Engine::Quaternion",
    // "std::string", "double").
    static std::string FullName(const Engine::ValueType* type);
};

}  // namespace TarvoGames::TarvoConsole
