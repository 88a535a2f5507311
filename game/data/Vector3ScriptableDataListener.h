#pragma once
#include "game/data/ScriptableDataListener.h"
#include "game/data/Vector3ScriptableData.h"

namespace TarvoGames::Internal::DataBank {

// On a change: OnChanged(v), then each component's callbacks in order x, y, z.
class Vector3ScriptableDataListener : public ScriptableDataListener<Engine::Vector3, Vector3ScriptableData> {
public:
    Engine::CallbackList<Engine::Vector3> OnChanged;
    Engine::CallbackList<float> OnXChanged;
    Engine::CallbackList<float> OnYChanged;
    Engine::CallbackList<float> OnZChanged;

protected:
    void OnRaiseEvents(const Engine::Vector3& value) override;
};

}  // namespace TarvoGames::Internal::DataBank
