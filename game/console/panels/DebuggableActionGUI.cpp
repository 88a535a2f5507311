/*
 * Ties a button to an action entry while the widget is enabled: a click reaches OnClick, which has
 * DebugConsole invoke the entry named by groupName and propertyName on the selected target.
 */
#include "game/console/panels/DebuggableActionGUI.h"

#include "game/console/core/DebugConsole.h"

namespace TarvoGames::TarvoConsole {

void DebuggableActionGUI::OnEnable() {
    DebuggableItemBaseGUI::OnEnable();
    if (Engine::Button* b = button.get()) listener_ = b->onClick.AddListener([this] { OnClick(); });
}

void DebuggableActionGUI::OnDisable() {
    if (Engine::Button* b = button.get()) b->onClick.RemoveListener(listener_);
    listener_ = 0;
}

void DebuggableActionGUI::OnClick() { DebugConsole::Invoke(groupName, propertyName, SelectedTarget()); }

}  // namespace TarvoGames::TarvoConsole
