#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "game/data/ScriptableEvents.h"

namespace TarvoGames::Internal::DataBank {

// Base of the listeners of a typed event asset D carrying a T: while enabled, each raise calls
// OnRaiseEvents with the payload. Without an asset it listens to nothing.
template <typename T, typename D>
class ScriptableEventListenerBase : public Engine::Behaviour {
public:
    D* m_event = nullptr;

    void OnEnable() override {
        if (!m_event) return;
        m_event->SubscribeOnInvoked(Handler<const T&>::Of(this, &ScriptableEventListenerBase::OnEventRaised));
        subscribed_ = m_event;
    }
    void OnDisable() override {
        if (!subscribed_) return;
        subscribed_->UnsubscribeOnInvoked(Handler<const T&>::Of(this, &ScriptableEventListenerBase::OnEventRaised));
        subscribed_ = nullptr;
    }
    void OnDestroy() override { OnDisable(); }

    void OnEventRaised(const T& value) { OnRaiseEvents(value); }

protected:
    virtual void OnRaiseEvents(const T& value) = 0;

private:
    const D* subscribed_ = nullptr;
};

}  // namespace TarvoGames::Internal::DataBank
