#pragma once
#include "engine/core/Object.h"
#include "game/data/BaseScriptableEvent.h"

namespace Engine {
class SceneObject;
}

namespace TarvoGames::Internal::DataBank {

template <typename T = void>
class ScriptableEvent;

// The parameterless event asset (ScriptableEvent<>): its subscribers sit in EventProvider<> under the
// asset's name.
template <>
class ScriptableEvent<void> : public BaseScriptableEvent {
public:
    using EventHandler = Handler<>;

    void Invoke() override { EventProvider<>::Invoke(ChannelKey()); }
    virtual void SubscribeOnInvoked(EventHandler h) const { EventProvider<>::RegisterEvent(ChannelKey(), h); }
    virtual void UnsubscribeOnInvoked(EventHandler h) const { EventProvider<>::UnregisterEvent(ChannelKey(), h); }
};

// An event asset carrying a T: subscribers in EventProvider<T> under the asset's name; every raise is also
// sent, untyped, to the OnRawInvoked subscribers (typed first).
template <typename T>
class ScriptableEvent : public BaseScriptableEvent {
public:
    using EventHandler = Handler<const T&>;
    static_assert(kIsRawType<T>, "an event asset carries one of the types of UntypedValue");

    // The payload of a raise without an argument; set in data.
    T m_eventValue{};

    void Invoke() override { Invoke(m_eventValue); }
    virtual void SubscribeOnInvoked(EventHandler h) const { EventProvider<T>::RegisterEvent(ChannelKey(), h); }
    virtual void UnsubscribeOnInvoked(EventHandler h) const { EventProvider<T>::UnregisterEvent(ChannelKey(), h); }
    virtual void Invoke(const T& value) {
        EventProvider<T>::Invoke(ChannelKey(), value);
        EventProvider<UntypedValue>::Invoke(ChannelKey(), UntypedValue(value));
    }
    // Raise with the object's component of type T, or with the reference when it is a T. The payloads of
    // event assets are values, never components or assets, so these never raise.
    void Invoke(const Engine::SceneObject& /*object*/) {}
    void Invoke(const Engine::Object* /*reference*/) {}
};

}  // namespace TarvoGames::Internal::DataBank
