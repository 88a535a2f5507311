/*
 * Passes the FPS module's settings and display state on to its graph, monitor and text components.
 * Init looks the three up, and ReadParameters then has each one found reread its settings,
 * skipping one that is absent. Init has to come first, since until then ReadParameters reaches
 * none of them.
 */
#include "game/console/performance/fps/Performance_FpsManager.h"

#include "game/console/performance/fps/Performance_FpsGraph.h"
#include "game/console/performance/fps/Performance_FpsMonitor.h"
#include "game/console/performance/fps/Performance_FpsText.h"

namespace TarvoGames::Performance {

void Performance_FpsManager::Init() {
    m_fpsGraph = GetComponent<Performance_FpsGraph>();
    m_fpsMonitor = GetComponent<Performance_FpsMonitor>();
    m_fpsText = GetComponent<Performance_FpsText>();
}

void Performance_FpsManager::ReadParameters() {
    ApplyBackgroundColor();
    if (auto* g = m_fpsGraph.get()) g->UpdateParameters();
    if (auto* m = m_fpsMonitor.get()) m->UpdateParameters();
    if (auto* t = m_fpsText.get()) t->UpdateParameters();
}

PerformanceManager::ModuleState Performance_FpsManager::ConfiguredState() const {
    PerformanceManager* manager = m_overlayManager.get();
    // Without an overlay manager the module reports the full state.
    return manager ? manager->FpsModuleState() : ModuleState::FULL;
}

void Performance_FpsManager::SetNonBasicTextsActive(bool active) {
    Performance_ExtensionMethods::SetAllActive(m_nonBasicTextObjects, active);
}

void Performance_FpsManager::SetGraphActive(bool active) {
    Performance_ModuleManager::SetGraphActive(m_fpsGraph.get(), m_fpsGraphObject.get(), active);
}

}  // namespace TarvoGames::Performance
