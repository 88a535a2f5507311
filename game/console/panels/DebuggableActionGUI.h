#pragma once
#include "engine/ui/Button.h"
#include "game/console/panels/DebuggableItemBaseGUI.h"

namespace TarvoGames::TarvoConsole {

// A button that invokes a parameterless action entry.
class DebuggableActionGUI : public DebuggableItemBaseGUI {
public:
    Engine::Ref<Engine::Button> button;

    const Engine::ValueType* DataType() const override { return &ActionType(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnClick();

private:
    int listener_ = 0;
};

}  // namespace TarvoGames::TarvoConsole
