/*
 * Keeps a window of per-frame rates and turns it into a curve for the graph shader. The first
 * Advance runs Init, which finds the manager and monitor, creates the shader feed and sizes the
 * arrays. Each frame then shifts the window and sends the curve, average and thresholds, all
 * divided by the same highest rate. m_fpsArray holds the raw rates; ShaderArrayValues is rebuilt
 * from it every frame.
 */
#include "game/console/performance/fps/Performance_FpsGraph.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/console/performance/PerformanceManager.h"
#include "game/console/performance/fps/Performance_FpsMonitor.h"

namespace TarvoGames::Performance {

void Performance_FpsGraph::Awake() {
    HideUntilMaterial(m_imageGraph.get());
}

void Performance_FpsGraph::Update() { UpdateGraph(); }

void Performance_FpsGraph::Init() {
    m_overlayManager = PerformanceManager::FindFor(*this);
    m_fpsMonitor = GetComponent<Performance_FpsMonitor>();
    m_shaderGraph = std::make_unique<Performance_GraphShader>();
    m_shaderGraph->Image = m_imageGraph;
    UpdateParameters();
    m_isInitialized = true;
}

void Performance_FpsGraph::UpdateParameters() {
    PerformanceManager* manager = m_overlayManager.get();
    // A settings change can arrive before the first Advance has run Init. There is nothing to
    // update then, and Init calls this itself.
    if (!m_shaderGraph || !manager) return;
    bool full = manager->OverlayMode() == PerformanceManager::Mode::FULL;
    m_shaderGraph->ArrayMaxSize = full ? Performance_GraphShader::ArrayMaxSizeFull : Performance_GraphShader::ArrayMaxSizeLight;
    // The order matters: InitializeShader writes to the material the image has at that moment and
    // looks up the property ids CreatePoints needs to send the colours.
    GiveNewMaterial(m_imageGraph.get(), full ? ShaderFull : ShaderLight, full ? "GraphFull" : "GraphLight");
    m_shaderGraph->InitializeShader();
    // At least one point, because Advance writes to index n - 1.
    m_resolution = std::max(1, manager->FpsGraphResolution());
    CreatePoints();
}

void Performance_FpsGraph::CreatePoints() {
    if (!m_shaderGraph) return;
    std::vector<float>& values = m_shaderGraph->ShaderArrayValues;
    // The rate history survives a settings change that keeps the resolution. Only the drawn values
    // are cleared below, and the next Advance fills them again from m_fpsArray.
    if (values.empty() || static_cast<int>(m_fpsArray.size()) != m_resolution) {
        m_fpsArray.assign(static_cast<size_t>(m_resolution), 0);
        values.assign(static_cast<size_t>(m_resolution), 0.0f);
    }
    std::fill(values.begin(), values.end(), 0.0f);
    if (PerformanceManager* manager = m_overlayManager.get()) {
        m_shaderGraph->GoodColor = manager->GoodFPSColor();
        m_shaderGraph->CautionColor = manager->CautionFPSColor();
        m_shaderGraph->CriticalColor = manager->CriticalFPSColor();
    }
    m_shaderGraph->UpdateColors();
    m_shaderGraph->UpdateArray();
}

void Performance_FpsGraph::UpdateGraph() { Advance(Engine::Time::unscaledDeltaTime()); }

void Performance_FpsGraph::Advance(float dt) {
    if (!m_isInitialized) Init();
    PerformanceManager* manager = m_overlayManager.get();
    if (!manager) return;
    // Truncated, unlike the monitor's rounded rate.
    float rate = 1.0f / dt;
    // A frame time of 0 gives an infinite rate, which an int can't hold, so it becomes the largest
    // int; the bound is the last float below 2^31. A frame of 0.016 s gives 62.5, kept as 62.
    int fps = rate < 2147483520.0f ? static_cast<int>(rate) : 2147483647;

    if (m_fpsArray.empty()) {
        m_fpsArray.assign(static_cast<size_t>(m_resolution), 0);
        m_shaderGraph->ShaderArrayValues.assign(static_cast<size_t>(m_resolution), 0.0f);
    }
    const size_t n = m_fpsArray.size();
    int currentMax = 0;
    // Drops the oldest rate and finds the highest of those kept in the same pass; the new rate
    // joins both below.
    for (size_t i = 0; i + 1 < n; ++i) {
        m_fpsArray[i] = m_fpsArray[i + 1];
        currentMax = std::max(currentMax, m_fpsArray[i]);
    }
    m_fpsArray[n - 1] = fps;
    currentMax = std::max(currentMax, fps);

    // The scale jumps up at once and sinks by one per frame.
    if (m_highestFps > 0 && m_highestFps > currentMax) m_highestFps -= 1;
    else m_highestFps = currentMax;
    // Keeps the division by scale valid when every rate in the window is 0.
    m_highestFps = std::max(m_highestFps, 1);

    std::vector<float>& values = m_shaderGraph->ShaderArrayValues;
    const float scale = static_cast<float>(m_highestFps);
    for (size_t i = 0; i < n && i < values.size(); ++i) values[i] = static_cast<float>(m_fpsArray[i]) / scale;
    m_shaderGraph->UpdatePoints();

    float average = 0;
    if (Performance_FpsMonitor* monitor = m_fpsMonitor.get()) average = static_cast<float>(monitor->AverageFPS());
    // With a highest rate of 120, an average of 60 is sent as 0.5, level with a sample of 60 on
    // the curve.
    m_shaderGraph->Average = average / scale;
    m_shaderGraph->UpdateAverage();
    m_shaderGraph->GoodThreshold = static_cast<float>(manager->GoodFPSThreshold()) / scale;
    m_shaderGraph->CautionThreshold = static_cast<float>(manager->CautionFPSThreshold()) / scale;
    m_shaderGraph->UpdateThresholds();
}

}  // namespace TarvoGames::Performance
