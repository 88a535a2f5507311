/*
 * Shows the audio monitor's level as a whole number of decibels. Awake caches the texts for -80 to
 * 0, finds the overlay manager and the monitor and takes the refresh rate. From then on Update
 * passes the scaled frame time to Advance, which gathers it and rewrites the text once enough has
 * passed.
 */
#include "game/console/performance/audio/Performance_AudioText.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/console/performance/PerformanceManager.h"
#include "game/console/performance/audio/Performance_AudioMonitor.h"
#include "game/console/performance/utils/Performance_IntString.h"

namespace TarvoGames::Performance {

void Performance_AudioText::Awake() { Init(); }

void Performance_AudioText::Init() {
    Performance_IntString::Init(-80, 0);
    m_overlayManager = PerformanceManager::FindFor(*this);
    m_audioMonitor = GetComponent<Performance_AudioMonitor>();
    UpdateParameters();
}

void Performance_AudioText::UpdateParameters() {
    if (PerformanceManager* manager = m_overlayManager.get()) m_updateRate = manager->AudioTextUpdateRate();
}

void Performance_AudioText::Update() { Advance(Engine::Time::deltaTime()); }

void Performance_AudioText::Advance(float dt) {
    Performance_AudioMonitor* monitor = m_audioMonitor.get();
    if (!monitor || !monitor->SpectrumDataAvailable()) return;
    // At a rate of 4 this waits until more than 0.25 s has gathered. The refreshing frame starts
    // again from 0 and adds no time of its own.
    if (m_deltaTimeOffset > 1.0f / static_cast<float>(m_updateRate)) {
        m_deltaTimeOffset = 0;
        // Truncated toward zero, then limited: a level above full scale reads 0.
        float db = std::clamp(monitor->MaxDB(), -80.0f, 0.0f);
        if (Engine::Text* text = m_DBText.get()) text->SetText(Performance_IntString::ToStringNonAlloc(static_cast<int>(db)));
    } else {
        m_deltaTimeOffset += dt;
    }
}

}  // namespace TarvoGames::Performance
