/*
 * Shows a colour entry on a ColorPicker. A polled colour that differs goes to SetCurrentColor,
 * which raises onColorChanged, so OnColorChange writes the same colour back once; the next poll
 * finds them equal and stops. With no picker the widget reads as clear.
 */
#include "game/console/panels/DebuggableColorGUI.h"

namespace TarvoGames::TarvoConsole {

Engine::Color DebuggableColorGUI::DisplayedValue() const {
    const ColorPicker* p = colorPicker.get();
    return p ? p->CurrentColor() : Engine::Color::clear();
}

void DebuggableColorGUI::SetDisplayedValue(const Engine::Color& value) {
    if (ColorPicker* p = colorPicker.get()) p->SetCurrentColor(value);
}

void DebuggableColorGUI::OnEnable() {
    DebuggableFieldBaseGUI::OnEnable();
    if (ColorPicker* p = colorPicker.get())
        listener_ = p->onColorChanged.AddListener([this](const Engine::Color& c) { OnColorChange(c); });
}

void DebuggableColorGUI::OnDisable() {
    if (ColorPicker* p = colorPicker.get()) p->onColorChanged.RemoveListener(listener_);
    listener_ = 0;
}

void DebuggableColorGUI::OnColorChange(Engine::Color color) { UpdateValue(color); }

}  // namespace TarvoGames::TarvoConsole
