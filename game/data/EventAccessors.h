/*
 * Gives each payload type a named accessor that adds no behaviour: subscribing, unsubscribing and
 * raising come from EventAccessor<T>, and the inherited constructors take the key text.
 */
#pragma once
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/data/EventAccessor.h"

namespace TarvoGames::Internal::DataBank {

// The concrete event accessors of each payload type.
struct BoolEventAccessor : EventAccessor<bool> {
    using EventAccessor<bool>::EventAccessor;
};
// Reaches only EventProvider<int>: Invoke(3) under "X" is not heard by a float subscriber of "X".
struct IntEventAccessor : EventAccessor<int> {
    using EventAccessor<int>::EventAccessor;
};
struct FloatEventAccessor : EventAccessor<float> {
    using EventAccessor<float>::EventAccessor;
};
struct DoubleEventAccessor : EventAccessor<double> {
    using EventAccessor<double>::EventAccessor;
};
// Handlers receive the caller's string by const reference, so a raise does not copy it.
struct StringEventAccessor : EventAccessor<std::string> {
    using EventAccessor<std::string>::EventAccessor;
};
struct Vector2EventAccessor : EventAccessor<Engine::Vector2> {
    using EventAccessor<Engine::Vector2>::EventAccessor;
};
struct Vector3EventAccessor : EventAccessor<Engine::Vector3> {
    using EventAccessor<Engine::Vector3>::EventAccessor;
};
struct QuaternionEventAccessor : EventAccessor<Engine::Quaternion> {
    using EventAccessor<Engine::Quaternion>::EventAccessor;
};

}  // namespace TarvoGames::Internal::DataBank
