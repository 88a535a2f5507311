#pragma once
#include <string>

#include "engine/math/Vector3.h"
#include "game/console/panels/VectorFieldsGUI.h"

namespace TarvoGames::TarvoConsole {

// A three-component vector in three decimal fields (inputFieldX, inputFieldY, inputFieldZ).
class DebuggableVector3GUI : public VectorFieldsGUI<Engine::Vector3, 3> {
public:
    void OnZTextFieldChange(const std::string& text) { OnTextFieldChange(2, text); }
    void OnZDragged(float delta) { OnDragged(2, delta); }
};

}  // namespace TarvoGames::TarvoConsole
