#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "game/data/ScriptableEvent.h"

namespace TarvoGames::Internal::DataBank {

// Runs OnInvoked each time its event asset is raised, while enabled.
class ScriptableEventListener : public Engine::Behaviour {
public:
    ScriptableEvent<>* m_event = nullptr;  // required: enabling without it is reported
    Engine::CallbackList<> OnInvoked;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnEventRaised();

private:
    const ScriptableEvent<>* subscribed_ = nullptr;
};

}  // namespace TarvoGames::Internal::DataBank
