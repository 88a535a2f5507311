/*
 * Binds a bool entry to a toggle by supplying the display hooks that DebuggableFieldBaseGUI polls
 * through.
 */
#pragma once
#include "engine/ui/Toggle.h"
#include "game/console/panels/DebuggableFieldBaseGUI.h"

namespace TarvoGames::TarvoConsole {

// A boolean on a toggle.
class DebuggableBoolGUI : public DebuggableFieldBaseGUI<bool> {
public:
    Engine::Ref<Engine::Toggle> toggle;

    bool DisplayedValue() const override;
    void SetDisplayedValue(const bool& value) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnToggleChanged(bool state);

private:
    // Handle from AddListener, needed to unsubscribe; 0 after OnDisable.
    int listener_ = 0;
};

}  // namespace TarvoGames::TarvoConsole
