/*
 * Counts frames and unscaled time and, once a refresh span has passed, writes the frame rate,
 * frame time, average and lows to their texts. Awake fills the number caches, finds the manager
 * and the monitor and takes the refresh rate; Update then feeds Advance. The rate and frame time
 * come from this class's own count, the average and lows from the monitor.
 */
#include "game/console/performance/fps/Performance_FpsText.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/console/performance/PerformanceManager.h"
#include "game/console/performance/fps/Performance_FpsMonitor.h"
#include "game/console/performance/utils/Performance_FloatString.h"
#include "game/console/performance/utils/Performance_IntString.h"

namespace TarvoGames::Performance {

void Performance_FpsText::Awake() { Init(); }

void Performance_FpsText::Init() {
    Performance_IntString::Init(0, 2000);
    Performance_FloatString::Init(0, 100);
    m_overlayManager = PerformanceManager::FindFor(*this);
    m_fpsMonitor = GetComponent<Performance_FpsMonitor>();
    UpdateParameters();
}

void Performance_FpsText::UpdateParameters() {
    if (PerformanceManager* manager = m_overlayManager.get()) m_updateRate = manager->FpsTextUpdateRate();
}

void Performance_FpsText::Update() { Advance(Engine::Time::unscaledDeltaTime()); }

void Performance_FpsText::Advance(float dt) {
    m_deltaTime += dt;
    m_frameCount += 1;
    // At a rate of 4 and 0.02 s per frame, 12 frames make 0.24 s and wait. The 13th makes 0.26 s,
    // which gives 13 / 0.26 = 50 fps and 20 ms.
    if (!(m_deltaTime > 1.0f / static_cast<float>(m_updateRate))) return;
    m_fps = static_cast<float>(m_frameCount) / m_deltaTime;
    m_ms = m_deltaTime / static_cast<float>(m_frameCount) * 1000.0f;

    // nearbyint: halves to the even neighbour.
    Show(m_fpsText.get(), static_cast<int>(std::nearbyint(m_fps)), m_fps);
    if (Engine::Text* ms = m_msText.get()) {
        ms->SetText(Performance_FloatString::ToStringNonAlloc(m_ms, m_msStringFormat));
        // The thresholds are in frames per second, so the frame time takes its colour from m_fps
        // and not from m_ms.
        SetFpsRelatedTextColor(ms, m_fps);
    }
    if (Performance_FpsMonitor* monitor = m_fpsMonitor.get()) {
        Show(m_onePercentFpsText.get(), monitor->OnePercentFPS(), monitor->OnePercentFPS());
        Show(m_zero1PercentFpsText.get(), monitor->Zero1PercentFps(), monitor->Zero1PercentFps());
        Show(m_avgFpsText.get(), monitor->AverageFPS(), monitor->AverageFPS());
    }
    m_frameCount = 0;
    m_deltaTime = 0;
}

void Performance_FpsText::Show(Engine::Text* text, int value, float colourFps) {
    if (!text) return;
    text->SetText(Performance_IntString::ToStringNonAlloc(value));
    SetFpsRelatedTextColor(text, colourFps);
}

void Performance_FpsText::SetFpsRelatedTextColor(Engine::Text* text, float fps) const {
    PerformanceManager* manager = m_overlayManager.get();
    if (!text || !manager) return;
    // Rounded the same way as the number shown, so text and colour agree: with a good threshold of
    // 60, a rate of 59.6 reads 60 and counts as good.
    int rounded = static_cast<int>(std::nearbyint(fps));
    if (rounded >= manager->GoodFPSThreshold()) text->color = manager->GoodFPSColor();
    else if (rounded >= manager->CautionFPSThreshold()) text->color = manager->CautionFPSColor();
    else text->color = manager->CriticalFPSColor();
}

}  // namespace TarvoGames::Performance
