#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/console/performance/graph/Performance_Graph.h"
#include "game/console/performance/graph/Performance_GraphShader.h"

namespace TarvoGames::Performance {

class Performance_AudioMonitor;

// The spectrum as bars of normalised decibels (a linear frequency axis), with a second curve of the falling
// peaks. Bars come in groups of three entries: a gap (-1) and two entries holding the group's mean level.
class Performance_AudioGraph : public Performance_Graph {
public:
    // Set by data.
    Engine::Ref<Engine::Image> m_imageGraph;
    Engine::Ref<Engine::Image> m_imageGraphHighestValues;
    Engine::Shader* ShaderFull = nullptr;
    Engine::Shader* ShaderLight = nullptr;

    void UpdateParameters();
    void UpdateGraph() override;
    void CreatePoints() override;

    const std::vector<float>& graphArray() const { return m_graphArray; }
    const std::vector<float>& graphArrayHighestValue() const { return m_graphArrayHighestValue; }
    const Performance_GraphShader* shaderGraph() const { return m_shaderGraph.get(); }

    void OnEnable() override;
    void Awake() override;
    void Update() override;

private:
    void Init();
    // Bars of spectrum into bars, and those to the bridge's values.
    void FillBars(const std::vector<float>& spectrum, std::vector<float>& bars, Performance_GraphShader& bridge) const;
    bool m_isInitialized = false;
    Engine::Ref<PerformanceManager> m_overlayManager;
    Engine::Ref<Performance_AudioMonitor> m_audioMonitor;
    int m_resolution = 40;
    std::unique_ptr<Performance_GraphShader> m_shaderGraph;
    std::unique_ptr<Performance_GraphShader> m_shaderGraphHighestValues;
    std::vector<float> m_graphArray;
    std::vector<float> m_graphArrayHighestValue;
};

}  // namespace TarvoGames::Performance
