#pragma once
#include "game/console/performance/utils/Performance_ModuleManager.h"

namespace TarvoGames::Performance {

class Performance_RamGraph;
class Performance_RamText;

// Switches the RAM module's display state and corner; BASIC shows what TEXT shows.
class Performance_RamManager : public Performance_ModuleManager {
public:
    // Set by data.
    Engine::Ref<Engine::SceneObject> m_ramGraphObject;

protected:
    void Init() override;
    void ReadParameters() override;
    ModuleState ConfiguredState() const override;
    void SetGraphActive(bool active) override;

private:
    Engine::Ref<Performance_RamGraph> m_ramGraph;
    Engine::Ref<Performance_RamText> m_ramText;
};

}  // namespace TarvoGames::Performance
