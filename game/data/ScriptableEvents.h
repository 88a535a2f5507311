/*
 * Gives each payload type its own named event asset class, with raising and subscribing inherited
 * from the template.
 */
#pragma once
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/data/ScriptableEvent.h"

namespace TarvoGames::Internal::DataBank {

// The typed event assets; none adds anything to ScriptableEvent<T>.
class BoolScriptableEvent : public ScriptableEvent<bool> {};
// Raised without an argument, it sends m_eventValue, which is 0 unless data sets it.
class IntScriptableEvent : public ScriptableEvent<int> {};
class FloatScriptableEvent : public ScriptableEvent<float> {};
// Its default payload is the empty text.
class StringScriptableEvent : public ScriptableEvent<std::string> {};
class Vector2ScriptableEvent : public ScriptableEvent<Engine::Vector2> {};
class Vector3ScriptableEvent : public ScriptableEvent<Engine::Vector3> {};
class QuaternionScriptableEvent : public ScriptableEvent<Engine::Quaternion> {};

}  // namespace TarvoGames::Internal::DataBank
