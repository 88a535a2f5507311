/*
 * Pairs each payload type with its accessor to make concrete listener classes; subscription, its
 * removal and the forwarding to OnInvoked all come from EventListenerBase.
 */
#pragma once
#include <string>

#include "game/data/EventListenerBase.h"

namespace TarvoGames::Internal::DataBank {

// The listeners of a typed event by text key, one per payload type.
class BoolEventListenerBase : public EventListenerBase<bool, BoolEventAccessor> {};
// The payload type selects the registry, so a float raised under the same key does not arrive
// here.
class IntEventListenerBase : public EventListenerBase<int, IntEventAccessor> {};
class FloatEventListenerBase : public EventListenerBase<float, FloatEventAccessor> {};
class DoubleEventListenerBase : public EventListenerBase<double, DoubleEventAccessor> {};
class StringEventListenerBase : public EventListenerBase<std::string, StringEventAccessor> {};
class Vector2EventListenerBase : public EventListenerBase<Engine::Vector2, Vector2EventAccessor> {};
class Vector3EventListenerBase : public EventListenerBase<Engine::Vector3, Vector3EventAccessor> {};
class QuaternionEventListenerBase : public EventListenerBase<Engine::Quaternion, QuaternionEventAccessor> {};

}  // namespace TarvoGames::Internal::DataBank
