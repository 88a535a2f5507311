/*
 * Fills in the RAM-specific steps the shared module manager calls: finding the graph and text
 * components, having them reread their settings, giving the configured state and switching the
 * graph.
 */
#include "game/console/performance/ram/Performance_RamManager.h"

#include "game/console/performance/ram/Performance_RamGraph.h"
#include "game/console/performance/ram/Performance_RamText.h"

namespace TarvoGames::Performance {

void Performance_RamManager::Init() {
    m_ramGraph = GetComponent<Performance_RamGraph>();
    m_ramText = GetComponent<Performance_RamText>();
}

void Performance_RamManager::ReadParameters() {
    ApplyBackgroundColor();
    if (auto* g = m_ramGraph.get()) g->UpdateParameters();
    if (auto* t = m_ramText.get()) t->UpdateParameters();
}

PerformanceManager::ModuleState Performance_RamManager::ConfiguredState() const {
    // A module with no overlay manager falls back to FULL.
    PerformanceManager* manager = m_overlayManager.get();
    return manager ? manager->RamModuleState() : ModuleState::FULL;
}

void Performance_RamManager::SetGraphActive(bool active) {
    // Qualified because this one-argument override hides the base's three-argument overload.
    Performance_ModuleManager::SetGraphActive(m_ramGraph.get(), m_ramGraphObject.get(), active);
}

}  // namespace TarvoGames::Performance
