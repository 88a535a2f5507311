#pragma once
#include "game/data/ScriptableEventListenerBase.h"

namespace TarvoGames::Internal::DataBank {

// On a raise: OnInvoked(v), then each component's callbacks in order x, y, z.
class Vector3ScriptableEventListener : public ScriptableEventListenerBase<Engine::Vector3, Vector3ScriptableEvent> {
public:
    Engine::CallbackList<Engine::Vector3> OnInvoked;
    Engine::CallbackList<float> OnInvokedWithX;
    Engine::CallbackList<float> OnInvokedWithY;
    Engine::CallbackList<float> OnInvokedWithZ;

protected:
    void OnRaiseEvents(const Engine::Vector3& value) override;
};

}  // namespace TarvoGames::Internal::DataBank
