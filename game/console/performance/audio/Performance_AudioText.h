#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace TarvoGames::Performance {

class PerformanceManager;
class Performance_AudioMonitor;

// The level read-out: whole decibels (truncated, -80 .. 0) from the cached integer texts, refreshed
// m_updateRate times per second of game time while the monitor has a listener (so not while paused).
class Performance_AudioText : public Engine::Behaviour {
public:
    // Set by data.
    Engine::Ref<Engine::Text> m_DBText;

    void UpdateParameters();
    // One frame of dt seconds of game time (the per-frame work, public for tests and benchmarks).
    void Advance(float deltaTime);

    void Awake() override;
    void Update() override;

private:
    void Init();
    Engine::Ref<PerformanceManager> m_overlayManager;
    Engine::Ref<Performance_AudioMonitor> m_audioMonitor;
    int m_updateRate = 4;
    float m_deltaTimeOffset = 0;
};

}  // namespace TarvoGames::Performance
