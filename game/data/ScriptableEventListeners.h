/*
 * Binds the generic event listener to concrete event assets, handing each payload to OnInvoked.
 * Subscribing and unsubscribing stay in the base.
 */
#pragma once
#include <string>

#include "game/data/ScriptableEventListenerBase.h"

namespace TarvoGames::Internal::DataBank {

// A listener whose only callbacks are OnInvoked(v).
template <typename T, typename D>
class InvokedListener : public ScriptableEventListenerBase<T, D> {
public:
    Engine::CallbackList<T> OnInvoked;

protected:
    // Runs inside the raise, with the payload the event was raised with.
    void OnRaiseEvents(const T& value) override { OnInvoked.Invoke(value); }
};

// Each pair must agree: the event's payload type has to be the listener's T for the subscription
// to compile.
class BoolScriptableEventListener : public InvokedListener<bool, BoolScriptableEvent> {};
class IntScriptableEventListener : public InvokedListener<int, IntScriptableEvent> {};
class FloatScriptableEventListener : public InvokedListener<float, FloatScriptableEvent> {};
class StringScriptableEventListener : public InvokedListener<std::string, StringScriptableEvent> {};
class QuaternionScriptableEventListener : public InvokedListener<Engine::Quaternion, QuaternionScriptableEvent> {};

}  // namespace TarvoGames::Internal::DataBank
