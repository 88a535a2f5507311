/*
 * Writes the three memory counters to their text fields at a limited rate. Init sizes the integer
 * text cache, finds the overlay manager and the monitor, then reads colours and rate. Update feeds
 * unscaled frame time into a timer; once that passes the refresh interval, the monitor's latest
 * samples are shown and the timer restarts.
 */
#include "game/console/performance/ram/Performance_RamText.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/console/performance/PerformanceManager.h"
#include "game/console/performance/ram/Performance_RamMonitor.h"
#include "game/console/performance/utils/Performance_IntString.h"

namespace TarvoGames::Performance {

namespace {

// 2147483520 is the largest float below 2^31, so the cast stays within int; larger values and NaN
// give the int maximum.
int WholeMiB(float mib) { return mib < 2147483520.0f ? static_cast<int>(mib) : 2147483647; }

void Show(Engine::Text* text, float mib) {
    if (text) text->SetText(Performance_IntString::ToStringNonAlloc(WholeMiB(mib)));
}

}  // namespace

void Performance_RamText::Awake() { Init(); }

void Performance_RamText::Init() {
    Performance_IntString::Init(0, 16386);
    m_overlayManager = PerformanceManager::FindFor(*this);
    m_ramMonitor = GetComponent<Performance_RamMonitor>();
    UpdateParameters();
}

void Performance_RamText::UpdateParameters() {
    PerformanceManager* manager = m_overlayManager.get();
    if (!manager) return;
    if (auto* t = m_allocatedSystemMemorySizeText.get()) t->color = manager->AllocatedRamColor();
    if (auto* t = m_reservedSystemMemorySizeText.get()) t->color = manager->ReservedRamColor();
    if (auto* t = m_heapSystemMemorySizeText.get()) t->color = manager->HeapRamColor();
    m_updateRate = static_cast<float>(manager->RamTextUpdateRate());
}

void Performance_RamText::Update() { Advance(Engine::Time::unscaledDeltaTime()); }

void Performance_RamText::Advance(float dt) {
    m_deltaTime += dt;
    // At 4 refreshes a second the interval is 0.25 s. The reset to 0 below drops any excess, so
    // frames of 0.1 s refresh every 0.3 s.
    if (!(m_deltaTime > 1.0f / m_updateRate)) return;
    if (Performance_RamMonitor* monitor = m_ramMonitor.get()) {
        Show(m_allocatedSystemMemorySizeText.get(), monitor->AllocatedRam());
        Show(m_reservedSystemMemorySizeText.get(), monitor->ReservedRam());
        Show(m_heapSystemMemorySizeText.get(), monitor->HeapRam());
    }
    m_deltaTime = 0;
}

}  // namespace TarvoGames::Performance
