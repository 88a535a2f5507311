#pragma once
#include "game/console/performance/utils/Performance_ModuleManager.h"

namespace Engine {
class Text;
}

namespace TarvoGames::Performance {

class Performance_AudioGraph;
class Performance_AudioMonitor;
class Performance_AudioText;

// Switches the audio module's display state and corner; BASIC shows what TEXT shows. Moving the module also
// aligns the decibel read-out to the upper right.
class Performance_AudioManager : public Performance_ModuleManager {
public:
    // Set by data.
    Engine::Ref<Engine::SceneObject> m_audioGraphObject;
    Engine::Ref<Engine::Text> m_audioDbText;

    void SetPosition(ModulePosition newModulePosition) override;

protected:
    void Init() override;
    void ReadParameters() override;
    ModuleState ConfiguredState() const override;
    void SetGraphActive(bool active) override;

private:
    Engine::Ref<Performance_AudioGraph> m_audioGraph;
    Engine::Ref<Performance_AudioMonitor> m_audioMonitor;
    Engine::Ref<Performance_AudioText> m_audioText;
};

}  // namespace TarvoGames::Performance
