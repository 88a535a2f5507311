#pragma once
#include "engine/math/Vector2.h"

namespace TarvoGames::TarvoConsole {

// A two-axis rate that the joystick widget drives: each axis in -1..1, length at most 1 when the widget set it.
struct JoystickData {
    Engine::Vector2 value;

    bool operator==(const JoystickData&) const = default;
};

}  // namespace TarvoGames::TarvoConsole
