/*
 * Draws allocated, reserved and heap memory as three scrolling curves on one shared scale, each
 * with its own image and shader feed. The first UpdateGraph runs Init, which finds the manager and
 * monitor and builds the feeds, materials and arrays. Each UpdateGraph then shifts the three raw
 * histories by one, takes the highest reserved value in the window as the scale and sends the
 * rescaled curves. The histories and the drawn values have the same length, which only
 * CreatePoints changes.
 */
#include "game/console/performance/ram/Performance_RamGraph.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "game/console/performance/PerformanceManager.h"
#include "game/console/performance/ram/Performance_RamMonitor.h"

namespace TarvoGames::Performance {

// Images hidden here are shown again when UpdateParameters gives them a material, at the earliest
// in the first UpdateGraph. Without an overlay manager they stay hidden.
void Performance_RamGraph::Awake() {
    HideUntilMaterial(m_imageAllocated.get());
    HideUntilMaterial(m_imageReserved.get());
    HideUntilMaterial(m_imageHeap.get());
}

void Performance_RamGraph::Init() {
    m_overlayManager = PerformanceManager::FindFor(*this);
    m_ramMonitor = GetComponent<Performance_RamMonitor>();
    m_shaderGraphAllocated = std::make_unique<Performance_GraphShader>();
    m_shaderGraphReserved = std::make_unique<Performance_GraphShader>();
    m_shaderGraphHeap = std::make_unique<Performance_GraphShader>();
    m_shaderGraphAllocated->Image = m_imageAllocated;
    m_shaderGraphReserved->Image = m_imageReserved;
    m_shaderGraphHeap->Image = m_imageHeap;
    UpdateParameters();
    m_isInitialized = true;
}

void Performance_RamGraph::UpdateParameters() {
    PerformanceManager* manager = m_overlayManager.get();
    // Before Init has run there are no feeds to set up; Init calls this again once it has created
    // them.
    if (!m_shaderGraphAllocated || !m_shaderGraphReserved || !m_shaderGraphHeap || !manager) return;
    bool full = manager->OverlayMode() == PerformanceManager::Mode::FULL;
    int size = full ? Performance_GraphShader::ArrayMaxSizeFull : Performance_GraphShader::ArrayMaxSizeLight;
    // Each image needs its new material, and each feed its array size, before InitializeShader
    // below, which writes that many zeros to whatever material the image has then.
    for (Performance_GraphShader* s : {m_shaderGraphAllocated.get(), m_shaderGraphReserved.get(), m_shaderGraphHeap.get()}) {
        s->ArrayMaxSize = size;
        GiveNewMaterial(s->Image.get(), full ? ShaderFull : ShaderLight, full ? "GraphFull" : "GraphLight");
    }
    m_shaderGraphAllocated->InitializeShader();
    m_shaderGraphReserved->InitializeShader();
    m_shaderGraphHeap->InitializeShader();
    // At least one point, so that the arrays are never sized to 0 and the newest sample has a
    // slot.
    m_resolution = std::max(1, manager->RamGraphResolution());
    CreatePoints();
}

void Performance_RamGraph::CreatePoints() {
    if (!m_shaderGraphAllocated) return;
    // All six arrays are sized together, so the length of this one stands for the rest. When the
    // resolution is unchanged the histories are kept, and the next UpdateGraph redraws the curves
    // cleared below from them.
    if (m_shaderGraphAllocated->ShaderArrayValues.empty() ||
        static_cast<int>(m_shaderGraphAllocated->ShaderArrayValues.size()) != m_resolution) {
        const size_t n = static_cast<size_t>(m_resolution);
        m_allocatedArray.assign(n, 0.0f);
        m_reservedArray.assign(n, 0.0f);
        m_heapArray.assign(n, 0.0f);
        m_shaderGraphAllocated->ShaderArrayValues.assign(n, 0.0f);
        m_shaderGraphReserved->ShaderArrayValues.assign(n, 0.0f);
        m_shaderGraphHeap->ShaderArrayValues.assign(n, 0.0f);
    }
    PerformanceManager* manager = m_overlayManager.get();
    const Engine::Color white = Engine::Color::white();
    const Engine::Color colours[3] = {manager ? manager->AllocatedRamColor() : white,
                                      manager ? manager->ReservedRamColor() : white,
                                      manager ? manager->HeapRamColor() : white};
    Performance_GraphShader* shaders[3] = {m_shaderGraphAllocated.get(), m_shaderGraphReserved.get(), m_shaderGraphHeap.get()};
    for (int i = 0; i < 3; ++i) {
        Performance_GraphShader& s = *shaders[i];
        std::fill(s.ShaderArrayValues.begin(), s.ShaderArrayValues.end(), 0.0f);
        // A memory curve has no good or critical range, so all three bands get the same colour and
        // the curve looks the same whichever band a value falls in.
        s.GoodColor = s.CautionColor = s.CriticalColor = colours[i];
        s.UpdateColors();
        s.GoodThreshold = s.CautionThreshold = 0;
        s.UpdateThresholds();
        s.UpdateArray();
        s.Average = 0;
        s.UpdateAverage();
    }
}

void Performance_RamGraph::UpdateGraph() {
    if (!m_isInitialized) Init();
    Performance_RamMonitor* monitor = m_ramMonitor.get();
    // The histories are empty when Init found no overlay manager, because UpdateParameters then
    // returned before CreatePoints.
    if (!monitor || m_allocatedArray.empty()) return;
    const float allocated = monitor->AllocatedRam(), reserved = monitor->ReservedRam(), heap = monitor->HeapRam();
    // Found afresh on every call, so the scale drops as soon as a peak leaves the window, unlike
    // the FPS graph's, which sinks by one per frame.
    m_highestMemory = 0;
    const size_t n = m_allocatedArray.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 1 < n) {
            m_allocatedArray[i] = m_allocatedArray[i + 1];
            m_reservedArray[i] = m_reservedArray[i + 1];
            m_heapArray[i] = m_heapArray[i + 1];
        } else {
            m_allocatedArray[i] = allocated;
            m_reservedArray[i] = reserved;
            m_heapArray[i] = heap;
        }
        // Only the reserved history sets the scale, so its highest point in the window is drawn at
        // 1 and the other two curves are read against it.
        m_highestMemory = std::max(m_highestMemory, m_reservedArray[i]);
    }
    // Nothing reserved in the whole window (no counter on this platform): every curve stays at the bottom.
    const float scale = m_highestMemory > 0 ? 1.0f / m_highestMemory : 0.0f;
    const std::vector<float>* histories[3] = {&m_allocatedArray, &m_reservedArray, &m_heapArray};
    Performance_GraphShader* shaders[3] = {m_shaderGraphAllocated.get(), m_shaderGraphReserved.get(), m_shaderGraphHeap.get()};
    for (int c = 0; c < 3; ++c) {
        std::vector<float>& values = shaders[c]->ShaderArrayValues;
        const std::vector<float>& history = *histories[c];
        // With a highest reserved value of 800, an allocated value of 400 becomes 0.5. The
        // histories stay unscaled, so older samples can be rescaled correctly when the highest
        // value changes.
        for (size_t i = 0; i < n && i < values.size(); ++i) values[i] = history[i] * scale;
    }
    m_shaderGraphAllocated->UpdatePoints();
    m_shaderGraphReserved->UpdatePoints();
    m_shaderGraphHeap->UpdatePoints();
}

}  // namespace TarvoGames::Performance
