#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace TarvoGames::Performance {

class PerformanceManager;
class Performance_FpsMonitor;

// The FPS read-outs: frames per second and frame time over the last refresh span, the average and the two
// lows, each coloured by the overlay's good / caution / critical thresholds. Refreshes m_updateRate times per
// second from the cached number texts, so a refresh inside the cached ranges allocates nothing.
class Performance_FpsText : public Engine::Behaviour {
public:
    static constexpr const char* m_msStringFormat = "0.0";

    // Set by data.
    Engine::Ref<Engine::Text> m_fpsText;
    Engine::Ref<Engine::Text> m_msText;
    Engine::Ref<Engine::Text> m_avgFpsText;
    Engine::Ref<Engine::Text> m_onePercentFpsText;
    Engine::Ref<Engine::Text> m_zero1PercentFpsText;

    // Takes the refresh rate from the overlay manager.
    void UpdateParameters();
    // Good at or above the good threshold, caution at or above the caution threshold, critical below.
    void SetFpsRelatedTextColor(Engine::Text* text, float fps) const;
    // One frame of dt seconds (the per-frame work, public for tests and benchmarks).
    void Advance(float unscaledDeltaTime);

    void Awake() override;
    void Update() override;

private:
    void Init();
    void Show(Engine::Text* text, int value, float colourFps);
    Engine::Ref<PerformanceManager> m_overlayManager;
    Engine::Ref<Performance_FpsMonitor> m_fpsMonitor;
    int m_updateRate = 4;
    int m_frameCount = 0;
    float m_deltaTime = 0;
    float m_fps = 0;
    float m_ms = 0;
};

}  // namespace TarvoGames::Performance
