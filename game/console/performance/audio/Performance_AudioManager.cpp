/*
 * Connects the shared module logic in Performance_ModuleManager to the audio graph, monitor and
 * text components, passing on parameter changes, the configured state and the graph's visibility.
 */
#include "game/console/performance/audio/Performance_AudioManager.h"

#include "engine/ui/Text.h"
#include "game/console/performance/audio/Performance_AudioGraph.h"
#include "game/console/performance/audio/Performance_AudioMonitor.h"
#include "game/console/performance/audio/Performance_AudioText.h"

namespace TarvoGames::Performance {

void Performance_AudioManager::Init() {
    m_audioGraph = GetComponent<Performance_AudioGraph>();
    m_audioMonitor = GetComponent<Performance_AudioMonitor>();
    m_audioText = GetComponent<Performance_AudioText>();
}

void Performance_AudioManager::SetPosition(ModulePosition position) {
    // Set whatever the position is, before the base class handles the move.
    if (Engine::Text* text = m_audioDbText.get()) text->alignment = Engine::TextAnchor::UpperRight;
    Performance_ModuleManager::SetPosition(position);
}

void Performance_AudioManager::ReadParameters() {
    ApplyBackgroundColor();
    // The references come from Init; one that was not found is skipped, so the other components
    // still get their parameters.
    if (auto* g = m_audioGraph.get()) g->UpdateParameters();
    if (auto* m = m_audioMonitor.get()) m->UpdateParameters();
    if (auto* t = m_audioText.get()) t->UpdateParameters();
}

PerformanceManager::ModuleState Performance_AudioManager::ConfiguredState() const {
    PerformanceManager* manager = m_overlayManager.get();
    // Without a manager the module falls back to FULL.
    return manager ? manager->AudioModuleState() : ModuleState::FULL;
}

void Performance_AudioManager::SetGraphActive(bool active) {
    Performance_ModuleManager::SetGraphActive(m_audioGraph.get(), m_audioGraphObject.get(), active);
}

}  // namespace TarvoGames::Performance
