#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/console/performance/PerformanceManager.h"
#include "game/console/performance/utils/IModifiableState.h"
#include "game/console/performance/utils/IMovable.h"
#include "game/console/performance/utils/Performance_ExtensionMethods.h"

namespace Engine {
class Image;
class SceneObject;
class UiRect;
}  // namespace Engine

namespace TarvoGames::Performance {

class Performance_Graph;

// What the FPS, RAM and audio module managers share: the module's corner, its display states (which children,
// read-outs, graph and background show) and the remembered previous state.
class Performance_ModuleManager : public Engine::Behaviour, public UI::IMovable, public UI::IModifiableState {
public:
    using ModuleState = PerformanceManager::ModuleState;
    using ModulePosition = PerformanceManager::ModulePosition;

    // Backgrounds, set by data: index 0 shows in FULL, 1 in TEXT (and BASIC unless the module has its own).
    std::vector<Engine::Ref<Engine::Image>> m_backgroundImages;

    // Keeps the module's distance from the corner it moves to; FREE leaves it where it is.
    void SetPosition(ModulePosition newModulePosition) override;
    void SetState(ModuleState newState, bool silentUpdate) override;
    void RestorePreviousState() { SetState(m_previousModuleState, false); }
    // Reads every setting from the overlay manager and returns to the configured state.
    void UpdateParameters();
    // Reads every setting and shows the current state again, silently.
    void RefreshParameters();

    ModuleState previousModuleState() const { return m_previousModuleState; }
    ModuleState currentModuleState() const { return m_currentModuleState; }
    PerformanceManager* overlayManager() const { return m_overlayManager.get(); }

    void Awake() override;
    void Start() override;

protected:
    // The module's own components, looked up on creation.
    virtual void Init() = 0;
    // Background colours, then the graph's, monitor's and text's parameters.
    virtual void ReadParameters() = 0;
    // The overlay manager's configured state for this module.
    virtual ModuleState ConfiguredState() const = 0;
    // The background shown in BASIC.
    virtual int BasicBackgroundIndex() const { return 1; }
    // Read-outs hidden in BASIC.
    virtual void SetNonBasicTextsActive(bool /*active*/) {}
    virtual void SetGraphActive(bool active) = 0;
    // Shows or hides graph and its object.
    void SetGraphActive(Performance_Graph* graph, Engine::SceneObject* graphObject, bool active);
    void ApplyBackgroundColor();

    Engine::Ref<PerformanceManager> m_overlayManager;
    Engine::Ref<Engine::UiRect> m_rectTransform;
    std::vector<Engine::Ref<Engine::SceneObject>> m_childrenObjects;
    ModuleState m_previousModuleState = ModuleState::FULL;
    ModuleState m_currentModuleState = ModuleState::FULL;

private:
    void ShowBackground(int index);
};

}  // namespace TarvoGames::Performance
