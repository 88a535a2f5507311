#pragma once
#include "game/data/EventAccessorBase.h"
#include "game/data/EventProvider.h"

namespace TarvoGames::Internal::DataBank {

template <typename T = void>
struct EventAccessor;

// EventProvider<> under eventKey (EventAccessor<>): the parameterless form.
template <>
struct EventAccessor<void> : EventAccessorBase {
    using EventHandler = Handler<>;
    using EventAccessorBase::EventAccessorBase;

    void SubscribeOnInvoked(EventHandler h) const { EventProvider<>::RegisterEvent(Key(), h); }
    void UnsubscribeOnInvoked(EventHandler h) const { EventProvider<>::UnregisterEvent(Key(), h); }
    void Invoke() const { EventProvider<>::Invoke(Key()); }
};

// EventProvider<T> under eventKey. Raising it does not reach the untyped channel (only event assets feed
// that).
template <typename T>
struct EventAccessor : EventAccessorBase {
    using EventHandler = Handler<const T&>;
    using EventAccessorBase::EventAccessorBase;

    void SubscribeOnInvoked(EventHandler h) const { EventProvider<T>::RegisterEvent(Key(), h); }
    void UnsubscribeOnInvoked(EventHandler h) const { EventProvider<T>::UnregisterEvent(Key(), h); }
    void Invoke(const T& value) const { EventProvider<T>::Invoke(Key(), value); }
    // Without a payload there is nothing to raise.
    void Invoke() const {}
};

}  // namespace TarvoGames::Internal::DataBank
