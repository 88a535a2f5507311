/*
 * Binds a colour entry to a ColorPicker by supplying the display hooks; polling and writing stay
 * in DebuggableFieldBaseGUI.
 */
#pragma once
#include "engine/math/Color.h"
#include "game/console/panels/ColorPicker.h"
#include "game/console/panels/DebuggableFieldBaseGUI.h"

namespace TarvoGames::TarvoConsole {

// A colour on the console's colour picker.
class DebuggableColorGUI : public DebuggableFieldBaseGUI<Engine::Color> {
public:
    Engine::Ref<ColorPicker> colorPicker;

    Engine::Color DisplayedValue() const override;
    void SetDisplayedValue(const Engine::Color& value) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnColorChange(Engine::Color color);

private:
    // Handle from AddListener on onColorChanged, needed to unsubscribe; 0 after OnDisable.
    int listener_ = 0;
};

}  // namespace TarvoGames::TarvoConsole
