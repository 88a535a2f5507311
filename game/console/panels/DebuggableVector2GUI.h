#pragma once
#include "engine/math/Vector2.h"
#include "game/console/panels/VectorFieldsGUI.h"

namespace TarvoGames::TarvoConsole {

// A two-component vector in two decimal fields (inputFieldX, inputFieldY).
class DebuggableVector2GUI : public VectorFieldsGUI<Engine::Vector2, 2> {};

}  // namespace TarvoGames::TarvoConsole
