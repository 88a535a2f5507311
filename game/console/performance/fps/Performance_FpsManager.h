#pragma once
#include "game/console/performance/utils/Performance_ModuleManager.h"

namespace TarvoGames::Performance {

class Performance_FpsGraph;
class Performance_FpsMonitor;
class Performance_FpsText;

// Switches the FPS module's display state and corner. BASIC hides the read-outs listed as non-basic (direct
// children of the module) and shows background 2.
class Performance_FpsManager : public Performance_ModuleManager {
public:
    // Set by data.
    Engine::Ref<Engine::SceneObject> m_fpsGraphObject;
    std::vector<Engine::Ref<Engine::SceneObject>> m_nonBasicTextObjects;

protected:
    void Init() override;
    void ReadParameters() override;
    ModuleState ConfiguredState() const override;
    int BasicBackgroundIndex() const override { return 2; }
    void SetNonBasicTextsActive(bool active) override;
    void SetGraphActive(bool active) override;

private:
    Engine::Ref<Performance_FpsGraph> m_fpsGraph;
    Engine::Ref<Performance_FpsMonitor> m_fpsMonitor;
    Engine::Ref<Performance_FpsText> m_fpsText;
};

}  // namespace TarvoGames::Performance
