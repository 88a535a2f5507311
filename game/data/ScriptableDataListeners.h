/*
 * Binds the generic value listener to concrete asset types. The base handles subscribing and calls
 * OnRaiseEvents, which ValueChangedListener passes to its callback list.
 */
#pragma once
#include <string>

#include "game/data/FloatScriptableData.h"
#include "game/data/IntScriptableData.h"
#include "game/data/QuaternionScriptableData.h"
#include "game/data/ScriptableDataListener.h"
#include "game/data/StringScriptableData.h"

namespace TarvoGames::Internal::DataBank {

// A listener whose only callbacks are OnChanged(v).
template <typename T, typename D>
class ValueChangedListener : public ScriptableDataListener<T, D> {
public:
    // Runs on changes only: enabling the listener does not send the current value.
    Engine::CallbackList<T> OnChanged;

protected:
    void OnRaiseEvents(const T& value) override { OnChanged.Invoke(value); }
};

// T must match the asset's value type, because the base builds a Handler<const T&> for the asset's
// SubscribeOnValueChange.
class IntScriptableDataListener : public ValueChangedListener<int, IntScriptableData> {};
class FloatScriptableDataListener : public ValueChangedListener<float, FloatScriptableData> {};
class StringScriptableDataListener : public ValueChangedListener<std::string, StringScriptableData> {};
class QuaternionScriptableDataListener : public ValueChangedListener<Engine::Quaternion, QuaternionScriptableData> {};

}  // namespace TarvoGames::Internal::DataBank
