#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/console/performance/graph/Performance_Graph.h"
#include "game/console/performance/graph/Performance_GraphShader.h"

namespace TarvoGames::Performance {

class Performance_FpsMonitor;

// The scrolling graph of per-frame frame rate, scaled to the highest rate in the window (the scale jumps up at
// once and sinks by one per frame), with the two thresholds and the average drawn by the graph shader.
class Performance_FpsGraph : public Performance_Graph {
public:
    // Set by data.
    Engine::Ref<Engine::Image> m_imageGraph;
    // Null reads as the GraphFull and GraphLight shaders.
    Engine::Shader* ShaderFull = nullptr;
    Engine::Shader* ShaderLight = nullptr;

    void UpdateParameters();
    void UpdateGraph() override;
    void CreatePoints() override;
    // One frame of dt seconds (UpdateGraph's work, public for tests and benchmarks).
    void Advance(float unscaledDeltaTime);

    int highestFps() const { return m_highestFps; }
    const std::vector<int>& fpsArray() const { return m_fpsArray; }
    const Performance_GraphShader* shaderGraph() const { return m_shaderGraph.get(); }

    void Awake() override;
    void Update() override;

private:
    void Init();
    bool m_isInitialized = false;
    Engine::Ref<PerformanceManager> m_overlayManager;
    Engine::Ref<Performance_FpsMonitor> m_fpsMonitor;
    int m_resolution = 150;
    std::unique_ptr<Performance_GraphShader> m_shaderGraph;
    std::vector<int> m_fpsArray;
    int m_highestFps = 0;
};

}  // namespace TarvoGames::Performance
