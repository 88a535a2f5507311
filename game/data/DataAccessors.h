/*
 * Derives a distinct named struct for each value type from DataAccessor<T>, adding no state, so
 * that each can be registered under a name of its own. Reads, writes and subscriptions come from
 * the base. The using lines are needed because constructors are not inherited by default: without
 * them, BoolDataAccessor could not be made directly from a key string.
 */
#pragma once
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/data/DataAccessor.h"

namespace TarvoGames::Internal::DataBank {

// The concrete data accessors of each value type.
struct BoolDataAccessor : DataAccessor<bool> {
    using DataAccessor<bool>::DataAccessor;
};
struct IntDataAccessor : DataAccessor<int> {
    using DataAccessor<int>::DataAccessor;
};
struct FloatDataAccessor : DataAccessor<float> {
    using DataAccessor<float>::DataAccessor;
};
struct DoubleDataAccessor : DataAccessor<double> {
    using DataAccessor<double>::DataAccessor;
};
struct StringDataAccessor : DataAccessor<std::string> {
    using DataAccessor<std::string>::DataAccessor;
};
struct Vector2DataAccessor : DataAccessor<Engine::Vector2> {
    using DataAccessor<Engine::Vector2>::DataAccessor;
};
struct Vector3DataAccessor : DataAccessor<Engine::Vector3> {
    using DataAccessor<Engine::Vector3>::DataAccessor;
};
struct QuaternionDataAccessor : DataAccessor<Engine::Quaternion> {
    using DataAccessor<Engine::Quaternion>::DataAccessor;
};

}  // namespace TarvoGames::Internal::DataBank
