#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace TarvoGames::Performance {

class PerformanceManager;
class Performance_RamMonitor;

// The three memory read-outs in whole MiB (truncated), each in its curve's colour, refreshed m_updateRate
// times per second from the cached integer texts.
class Performance_RamText : public Engine::Behaviour {
public:
    // Set by data.
    Engine::Ref<Engine::Text> m_allocatedSystemMemorySizeText;
    Engine::Ref<Engine::Text> m_reservedSystemMemorySizeText;
    Engine::Ref<Engine::Text> m_heapSystemMemorySizeText;

    void UpdateParameters();
    // One frame of dt seconds (the per-frame work, public for tests and benchmarks).
    void Advance(float unscaledDeltaTime);

    void Awake() override;
    void Update() override;

private:
    void Init();
    Engine::Ref<PerformanceManager> m_overlayManager;
    Engine::Ref<Performance_RamMonitor> m_ramMonitor;
    float m_updateRate = 4;
    float m_deltaTime = 0;
};

}  // namespace TarvoGames::Performance
