/*
 * Wires a menu entry to its toggle and title.
 */
#include "game/console/core/ModuleLink.h"

#include "game/console/core/TarvoConsoleModule.h"

namespace TarvoGames::TarvoConsole {

void ModuleLink::Initialise(Engine::ToggleGroup* group, std::function<void(bool)> callback,
                            TarvoConsoleModule& module) {
    if (Engine::Toggle* t = toggle.get()) {
        t->SetGroup(group);
        t->onValueChanged.AddListener([callback](const bool& isOn) { callback(isOn); });
        // Called after subscribing, so the receiver starts from the toggle's present state instead
        // of waiting for a first change.
        callback(t->isOn());
    }
    if (Engine::Text* label = title.get()) label->SetText(module.moduleName);
}

}  // namespace TarvoGames::TarvoConsole
