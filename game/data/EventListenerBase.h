#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "game/data/EventAccessors.h"

namespace TarvoGames::Internal::DataBank {

// Base of the listeners of a typed event by text key (S is the event accessor of T): while enabled, each
// raise under eventName's key runs OnInvoked with the payload. Invoke raises that event.
template <typename T, typename S>
class EventListenerBase : public Engine::Behaviour {
public:
    S eventName;
    Engine::CallbackList<T> OnInvoked;

    void OnEnable() override {
        eventName.SubscribeOnInvoked(Handler<const T&>::Of(this, &EventListenerBase::OnEventRaised));
        subscribedKey_ = eventName.eventKey;
        subscribed_ = true;
    }
    void OnDisable() override {
        if (!subscribed_) return;
        EventProvider<T>::UnregisterEvent(subscribedKey_,
                                          Handler<const T&>::Of(this, &EventListenerBase::OnEventRaised));
        subscribed_ = false;
    }
    void OnDestroy() override { OnDisable(); }

    void Invoke(const T& value) { eventName.Invoke(value); }
    void OnEventRaised(const T& value) { OnInvoked.Invoke(value); }

private:
    std::string subscribedKey_;
    bool subscribed_ = false;
};

}  // namespace TarvoGames::Internal::DataBank
