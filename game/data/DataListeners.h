#pragma once
#include <string>

#include "game/data/BoolDataListener.h"
#include "game/data/DataListenerBase.h"

namespace TarvoGames::Internal::DataBank {

// The listeners of a value by text key, one per value type (BoolDataListener adds Toggle).
class IntDataListener : public DataListenerBase<int, IntDataAccessor> {};
class FloatDataListener : public DataListenerBase<float, FloatDataAccessor> {};
class DoubleDataListener : public DataListenerBase<double, DoubleDataAccessor> {};
class StringDataListener : public DataListenerBase<std::string, StringDataAccessor> {};
class Vector2DataListener : public DataListenerBase<Engine::Vector2, Vector2DataAccessor> {};
class Vector3DataListener : public DataListenerBase<Engine::Vector3, Vector3DataAccessor> {};
class QuaternionDataListener : public DataListenerBase<Engine::Quaternion, QuaternionDataAccessor> {};

}  // namespace TarvoGames::Internal::DataBank
