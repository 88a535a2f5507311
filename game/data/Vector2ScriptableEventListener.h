#pragma once
#include "game/data/ScriptableEventListenerBase.h"

namespace TarvoGames::Internal::DataBank {

// On a raise: OnInvoked(v), then each component's callbacks in order x, y.
class Vector2ScriptableEventListener : public ScriptableEventListenerBase<Engine::Vector2, Vector2ScriptableEvent> {
public:
    Engine::CallbackList<Engine::Vector2> OnInvoked;
    Engine::CallbackList<float> OnInvokedWithX;
    Engine::CallbackList<float> OnInvokedWithY;

protected:
    void OnRaiseEvents(const Engine::Vector2& value) override;
};

}  // namespace TarvoGames::Internal::DataBank
