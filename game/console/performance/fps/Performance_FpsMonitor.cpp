#include "game/console/performance/fps/Performance_FpsMonitor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace TarvoGames::Performance {

namespace {

// Ascending by signed value; one object, made once, for every frame's sort.
struct AscendingSamples {
    bool operator()(int16_t a, int16_t b) const { return a < b; }
};

int16_t ToSample(float value) {
    if (!(value == value)) return 0;
    return static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f));
}

}  // namespace

void Performance_FpsMonitor::Awake() { Init(); }

void Performance_FpsMonitor::Init() {
    // A capacity below 1 would leave no slot to write; one slot is the least that works.
    if (m_fpsSamplesCapacity < 1) m_fpsSamplesCapacity = 1;
    m_fpsSamples.assign(static_cast<size_t>(m_fpsSamplesCapacity), 0);
    m_fpsSamplesSorted.assign(static_cast<size_t>(m_fpsSamplesCapacity), 0);
    UpdateParameters();
}

void Performance_FpsMonitor::UpdateParameters() {
    m_onePercentSamples = static_cast<int16_t>(m_fpsSamplesCapacity / 100);
    m_zero1PercentSamples = static_cast<int16_t>(m_fpsSamplesCapacity / 1000);
}

void Performance_FpsMonitor::Update() { Sample(Engine::Time::unscaledDeltaTime()); }

void Performance_FpsMonitor::Sample(float dt) {
    static const AscendingSamples ascending;
    if (m_fpsSamples.empty()) Init();
    const int capacity = static_cast<int>(m_fpsSamples.size());
    m_unscaledDeltaTime = dt;
    // Halves go to the even neighbour.
    m_currentFps = ToSample(std::nearbyint(1.0f / dt));

    m_indexSample = static_cast<int16_t>(m_indexSample + 1 >= capacity ? 0 : m_indexSample + 1);
    m_fpsSamples[static_cast<size_t>(m_indexSample)] = m_currentFps;
    if (m_fpsSamplesCount < capacity) ++m_fpsSamplesCount;

    uint32_t sum = 0;
    for (int16_t s : m_fpsSamples) sum += static_cast<uint32_t>(s);
    m_averageFps = ToSample(static_cast<float>(sum) / static_cast<float>(m_fpsSamplesCount));

    std::copy(m_fpsSamples.begin(), m_fpsSamples.end(), m_fpsSamplesSorted.begin());
    std::sort(m_fpsSamplesSorted.begin(), m_fpsSamplesSorted.end(), ascending);

    // The stored samples sit at the top of the sorted buffer; the unfilled slots' zeros below them are skipped.
    const int start = capacity - m_fpsSamplesCount;
    const int k1 = std::min<int>(m_fpsSamplesCount, m_onePercentSamples);
    const int k01 = std::min<int>(m_fpsSamplesCount, m_zero1PercentSamples);
    uint32_t lowSum = 0;
    if (k1 == 0) m_onePercentFps = 0;
    for (int n = 1; n <= k1; ++n) {
        lowSum += static_cast<uint16_t>(m_fpsSamplesSorted[static_cast<size_t>(start + n - 1)]);
        if (n == k01) m_zero1PercentFps = ToSample(static_cast<float>(lowSum) / static_cast<float>(m_zero1PercentSamples));
        if (n == k1) m_onePercentFps = ToSample(static_cast<float>(lowSum) / static_cast<float>(m_onePercentSamples));
    }
}

}  // namespace TarvoGames::Performance
