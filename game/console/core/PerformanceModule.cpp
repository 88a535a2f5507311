/*
 * Drives an overlay that is an object of its own, so visibility and placement are applied to it
 * separately from the module. Both paths go through one lookup that keeps what it finds, and both
 * tolerate a missing overlay.
 */
#include "game/console/core/PerformanceModule.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/console/core/ModuleParenting.h"
#include "game/console/performance/PerformanceManager.h"

namespace TarvoGames::TarvoConsole {

Performance::PerformanceManager* PerformanceModule::Overlay() {
    if (Performance::PerformanceManager* m = overlayManager.get()) return m;
    // The registered overlay: a second one destroys itself on creation, so the first found that is
    // registered is the one that stays.
    for (auto* m : Engine::SceneManager::FindComponents<Performance::PerformanceManager>(true))
        if (m->IsRegisteredInstance()) {
            // Remembered, so later calls skip the scene search. A failed search stores nothing and
            // is repeated on the next call.
            overlayManager = m;
            return m;
        }
    return nullptr;
}

void PerformanceModule::SetIsVisible(bool visible) {
    _isVisible = visible;
    sceneObject().SetActive(visible);
    if (Performance::PerformanceManager* m = Overlay()) m->sceneObject().SetActive(visible);
}

void PerformanceModule::SetDisplayMode(DisplayMode mode) {
    Performance::PerformanceManager* m = Overlay();
    if (!m) return;
    Engine::UiRect* rect = m->GetComponent<Engine::UiRect>();
    if (!rect) return;
    if (mode == DisplayMode::InGame) {
        ModuleParenting::FillUnder(*rect, inGameRoot.get());
        // Done after the reparenting, because the sibling position has to be set among the new
        // parent's children.
        rect->SetAsFirstSibling();
    } else {
        ModuleParenting::FillUnder(*rect, inConsoleRoot.get());
    }
}

}  // namespace TarvoGames::TarvoConsole
