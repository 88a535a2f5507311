#include "game/console/core/BootStrap.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "game/console/core/TarvoConsole.h"

namespace TarvoGames::TarvoConsole {

void BootStrap::OnRuntimeMethodLoad() {
    // The copy checks the file as it is made: one expansion of the console's template, not a check and a copy.
    for (const Engine::TemplateRef& t : Engine::Resources::UncheckedTemplatesWith<TarvoConsole>())
        if (Engine::Instantiate(t)) return;
}

}  // namespace TarvoGames::TarvoConsole
