#include "game/console/core/BootStrap.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "game/console/core/TarvoConsole.h"

namespace TarvoGames::TarvoConsole {

void BootStrap::OnRuntimeMethodLoad() {
    std::vector<Engine::TemplateRef> found = Engine::Resources::TemplatesWith<TarvoConsole>();
    if (found.empty()) return;
    Engine::Instantiate(found.front());
}

}  // namespace TarvoGames::TarvoConsole
