#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "game/data/EventAccessor.h"

namespace TarvoGames::Internal::DataBank {

// Runs OnInvoked each time the parameterless event under eventName's key is raised, while enabled.
class EventListener : public Engine::Behaviour {
public:
    EventAccessor<> eventName;
    Engine::CallbackList<> OnInvoked;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnEventRaised();

private:
    std::string subscribedKey_;
    bool subscribed_ = false;
};

}  // namespace TarvoGames::Internal::DataBank
