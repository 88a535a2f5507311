/*
 * Shows a bool on a toggle. The base's LateUpdate polls the entry and calls SetDisplayedValue when
 * the toggle differs; a change of the toggle comes back through OnToggleChanged to UpdateValue.
 * With no toggle the widget reads as false.
 */
#include "game/console/panels/DebuggableBoolGUI.h"

namespace TarvoGames::TarvoConsole {

bool DebuggableBoolGUI::DisplayedValue() const {
    const Engine::Toggle* t = toggle.get();
    return t && t->isOn();
}

void DebuggableBoolGUI::SetDisplayedValue(const bool& value) {
    if (Engine::Toggle* t = toggle.get()) t->SetIsOn(value);
}

void DebuggableBoolGUI::OnEnable() {
    DebuggableFieldBaseGUI::OnEnable();
    if (Engine::Toggle* t = toggle.get()) listener_ = t->onValueChanged.AddListener([this](bool on) { OnToggleChanged(on); });
}

void DebuggableBoolGUI::OnDisable() {
    if (Engine::Toggle* t = toggle.get()) t->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

void DebuggableBoolGUI::OnToggleChanged(bool state) { UpdateValue(state); }

}  // namespace TarvoGames::TarvoConsole
