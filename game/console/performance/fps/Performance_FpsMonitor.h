#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace TarvoGames::Performance {

// Samples the frame rate every frame (unscaled frame time) into a ring buffer and keeps the current and
// average rates and the 1% and 0.1% lows of the last m_fpsSamplesCapacity frames. Allocates its buffers once.
class Performance_FpsMonitor : public Engine::Behaviour {
public:
    // Ring buffer size; set by data, never changed at run time.
    int16_t m_fpsSamplesCapacity = 1024;

    int16_t CurrentFPS() const { return m_currentFps; }
    int16_t AverageFPS() const { return m_averageFps; }
    // The mean of the lowest capacity / 100 samples (divided by that nominal count even while fewer were seen).
    int16_t OnePercentFPS() const { return m_onePercentFps; }
    // The mean of the lowest capacity / 1000 samples.
    int16_t Zero1PercentFps() const { return m_zero1PercentFps; }
    int16_t samplesCount() const { return m_fpsSamplesCount; }

    void UpdateParameters();
    // One sample of dt seconds (the per-frame work, public for tests and benchmarks).
    void Sample(float unscaledDeltaTime);

    void Awake() override;
    void Update() override;

private:
    void Init();
    std::vector<int16_t> m_fpsSamples;
    std::vector<int16_t> m_fpsSamplesSorted;
    int16_t m_onePercentSamples = 10;
    int16_t m_zero1PercentSamples = 1;
    int16_t m_fpsSamplesCount = 0;
    int16_t m_indexSample = 0;
    float m_unscaledDeltaTime = 0;
    int16_t m_currentFps = 0;
    int16_t m_averageFps = 0;
    int16_t m_onePercentFps = 0;
    int16_t m_zero1PercentFps = 0;
};

}  // namespace TarvoGames::Performance
