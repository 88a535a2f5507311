#pragma once
#include "game/data/ScriptableDataListener.h"
#include "game/data/Vector2ScriptableData.h"

namespace TarvoGames::Internal::DataBank {

// On a change: OnChanged(v), then each component's callbacks in order x, y.
class Vector2ScriptableDataListener : public ScriptableDataListener<Engine::Vector2, Vector2ScriptableData> {
public:
    Engine::CallbackList<Engine::Vector2> OnChanged;
    Engine::CallbackList<float> OnXChanged;
    Engine::CallbackList<float> OnYChanged;

protected:
    void OnRaiseEvents(const Engine::Vector2& value) override;
};

}  // namespace TarvoGames::Internal::DataBank
