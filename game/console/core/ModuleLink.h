#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace TarvoGames::TarvoConsole {

class TarvoConsoleModule;

// One entry of the console's module menu.
class ModuleLink : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::Text> title;

    // Joins group, hears the toggle's changes with callback (called at once with its current state) and is
    // titled with the module's name.
    void Initialise(Engine::ToggleGroup* group, std::function<void(bool)> callback, TarvoConsoleModule& module);
};

}  // namespace TarvoGames::TarvoConsole
