/*
 * Turns the audio monitor's spectrum into two rows of bars, one for current levels and one for
 * falling peaks, and hands them to the graph shaders. Update redraws once the monitor has data.
 * The first UpdateGraph runs Init, which makes the shader bridges and calls UpdateParameters; that
 * picks material, array limit and resolution before CreatePoints resets the values. The bar arrays
 * and the shader arrays are all sized from m_resolution, so they change together in CreatePoints.
 */
#include "game/console/performance/audio/Performance_AudioGraph.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "game/console/performance/PerformanceManager.h"
#include "game/console/performance/audio/Performance_AudioMonitor.h"

namespace TarvoGames::Performance {

void Performance_AudioGraph::Awake() {
    HideUntilMaterial(m_imageGraph.get());
    HideUntilMaterial(m_imageGraphHighestValues.get());
}

void Performance_AudioGraph::OnEnable() { m_audioMonitor = GetComponent<Performance_AudioMonitor>(); }

void Performance_AudioGraph::Update() {
    Performance_AudioMonitor* monitor = m_audioMonitor.get();
    if (monitor && monitor->SpectrumDataAvailable()) UpdateGraph();
}

// The bridges and their images must be set before UpdateParameters, which returns early without
// the bridges. If no manager is found it also returns early, the bars stay empty and FillBars does
// nothing.
void Performance_AudioGraph::Init() {
    m_overlayManager = PerformanceManager::FindFor(*this);
    m_audioMonitor = GetComponent<Performance_AudioMonitor>();
    m_shaderGraph = std::make_unique<Performance_GraphShader>();
    m_shaderGraphHighestValues = std::make_unique<Performance_GraphShader>();
    m_shaderGraph->Image = m_imageGraph;
    m_shaderGraphHighestValues->Image = m_imageGraphHighestValues;
    UpdateParameters();
    m_isInitialized = true;
}

void Performance_AudioGraph::UpdateParameters() {
    PerformanceManager* manager = m_overlayManager.get();
    // Does nothing until Init has run, so the audio manager may call it earlier; Init then applies
    // the settings itself.
    if (!m_shaderGraph || !m_shaderGraphHighestValues || !manager) return;
    bool full = manager->OverlayMode() == PerformanceManager::Mode::FULL;
    int size = full ? Performance_GraphShader::ArrayMaxSizeFull : Performance_GraphShader::ArrayMaxSizeLight;
    for (Performance_GraphShader* s : {m_shaderGraph.get(), m_shaderGraphHighestValues.get()}) {
        s->ArrayMaxSize = size;
        GiveNewMaterial(s->Image.get(), full ? ShaderFull : ShaderLight, full ? "GraphFull" : "GraphLight");
    }
    m_shaderGraph->InitializeShader();
    m_shaderGraphHighestValues->InitializeShader();
    m_resolution = std::max(1, manager->AudioGraphResolution());
    CreatePoints();
}

void Performance_AudioGraph::CreatePoints() {
    if (!m_shaderGraph || !m_shaderGraphHighestValues) return;
    // Reallocates only when the resolution changed; the fill below clears the shader values in
    // either case.
    if (m_shaderGraph->ShaderArrayValues.empty() ||
        static_cast<int>(m_shaderGraph->ShaderArrayValues.size()) != m_resolution) {
        const size_t n = static_cast<size_t>(m_resolution);
        m_graphArray.assign(n, 0.0f);
        m_graphArrayHighestValue.assign(n, 0.0f);
        m_shaderGraph->ShaderArrayValues.assign(n, 0.0f);
        m_shaderGraphHighestValues->ShaderArrayValues.assign(n, 0.0f);
    }
    PerformanceManager* manager = m_overlayManager.get();
    const Engine::Color colour = manager ? manager->AudioGraphColor() : Engine::Color::white();
    for (Performance_GraphShader* s : {m_shaderGraph.get(), m_shaderGraphHighestValues.get()}) {
        std::fill(s->ShaderArrayValues.begin(), s->ShaderArrayValues.end(), 0.0f);
        // With all three colours equal, the thresholds make no difference to the colour of the
        // bars.
        s->GoodColor = s->CautionColor = s->CriticalColor = colour;
        s->UpdateColors();
        s->GoodThreshold = s->CautionThreshold = 0;
        s->UpdateThresholds();
        s->UpdateArray();
        s->Average = 0;
        s->UpdateAverage();
    }
}

void Performance_AudioGraph::UpdateGraph() {
    if (!m_isInitialized) Init();
    Performance_AudioMonitor* monitor = m_audioMonitor.get();
    if (!monitor || !m_shaderGraph) return;
    FillBars(monitor->Spectrum(), m_graphArray, *m_shaderGraph);
    FillBars(monitor->SpectrumHighestValues(), m_graphArrayHighestValue, *m_shaderGraphHighestValues);
}

void Performance_AudioGraph::FillBars(const std::vector<float>& spectrum, std::vector<float>& bars,
                                      Performance_GraphShader& bridge) const {
    // With 512 spectrum entries and 40 bars the step is 12, so 480 entries are averaged and the
    // last 32 are left out.
    const int resolution = static_cast<int>(bars.size());
    if (resolution == 0) return;
    // Only the first resolution * step entries show, on a linear frequency axis. With more bars than spectrum
    // entries the step is 0 and every bar reads silence.
    const int step = static_cast<int>(std::floor(static_cast<float>(spectrum.size()) / static_cast<float>(resolution)));
    for (int i = 0; i < resolution; ++i) {
        float sum = 0;
        for (int j = 0; j < step; ++j) sum += spectrum[static_cast<size_t>(i * step + j)];
        float level = step > 0 ? Performance_AudioMonitor::dBNormalized(Performance_AudioMonitor::lin2dB(sum / static_cast<float>(step))) : 0.0f;
        // The third entry closes a group: levels 0.6, 0.3 and 0.9 have the mean 0.6, so the group
        // becomes -1, 0.6, 0.6. The two earlier entries still hold their raw levels at this point.
        // Entries after the last full group keep their own level, such as index 39 of 40.
        if (i >= 2 && (i + 1) % 3 == 0) {
            float v = (level + bars[static_cast<size_t>(i - 1)] + bars[static_cast<size_t>(i - 2)]) / 3.0f;
            bars[static_cast<size_t>(i)] = v;
            bars[static_cast<size_t>(i - 1)] = v;
            bars[static_cast<size_t>(i - 2)] = -1.0f;
        } else {
            bars[static_cast<size_t>(i)] = level;
        }
    }
    std::copy_n(bars.begin(), std::min(bars.size(), bridge.ShaderArrayValues.size()), bridge.ShaderArrayValues.begin());
    bridge.UpdatePoints();
}

}  // namespace TarvoGames::Performance
