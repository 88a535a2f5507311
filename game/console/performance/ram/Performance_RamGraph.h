#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/console/performance/graph/Performance_Graph.h"
#include "game/console/performance/graph/Performance_GraphShader.h"

namespace TarvoGames::Performance {

class Performance_RamMonitor;

// Three scrolling curves (allocated, reserved, heap), one image each, all scaled to the largest reserved value
// in the window. A window whose reserved values are all 0 draws every curve at 0.
class Performance_RamGraph : public Performance_Graph {
public:
    // Set by data.
    Engine::Ref<Engine::Image> m_imageAllocated;
    Engine::Ref<Engine::Image> m_imageReserved;
    Engine::Ref<Engine::Image> m_imageHeap;
    Engine::Shader* ShaderFull = nullptr;
    Engine::Shader* ShaderLight = nullptr;

    void UpdateParameters();
    void UpdateGraph() override;
    void CreatePoints() override;

    float highestMemory() const { return m_highestMemory; }
    const Performance_GraphShader* shaderGraphAllocated() const { return m_shaderGraphAllocated.get(); }
    const Performance_GraphShader* shaderGraphReserved() const { return m_shaderGraphReserved.get(); }
    const Performance_GraphShader* shaderGraphHeap() const { return m_shaderGraphHeap.get(); }

    void Awake() override;
    void Update() override { UpdateGraph(); }

private:
    void Init();
    bool m_isInitialized = false;
    Engine::Ref<PerformanceManager> m_overlayManager;
    Engine::Ref<Performance_RamMonitor> m_ramMonitor;
    int m_resolution = 150;
    std::unique_ptr<Performance_GraphShader> m_shaderGraphAllocated;
    std::unique_ptr<Performance_GraphShader> m_shaderGraphReserved;
    std::unique_ptr<Performance_GraphShader> m_shaderGraphHeap;
    std::vector<float> m_allocatedArray;
    std::vector<float> m_reservedArray;
    std::vector<float> m_heapArray;
    float m_highestMemory = 0;
};

}  // namespace TarvoGames::Performance
