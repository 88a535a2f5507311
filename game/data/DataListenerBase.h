#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "game/data/DataAccessors.h"

namespace TarvoGames::Internal::DataBank {

// Base of the listeners of a value by text key (S is the data accessor of T): while enabled, each real
// change of the value under dataName's key runs OnValueChange with the new value. Also reads and writes
// that value.
template <typename T, typename S>
class DataListenerBase : public Engine::Behaviour {
public:
    S dataName;
    Engine::CallbackList<T> OnValueChange;

    void OnEnable() override {
        DataProvider<T>::RegisterOnValueChange(dataName.Key(),
                                               Handler<const T&>::Of(this, &DataListenerBase::OnValueChanged));
        subscribedKey_ = dataName.dataKey;
        subscribed_ = true;
    }
    void OnDisable() override {
        if (!subscribed_) return;
        DataProvider<T>::UnregisterOnValueChange(subscribedKey_,
                                                 Handler<const T&>::Of(this, &DataListenerBase::OnValueChanged));
        subscribed_ = false;
    }
    void OnDestroy() override { OnDisable(); }

    // Throws MissingKeyError when the key was never written.
    const T& Value() const { return dataName.Value(); }
    void SetValue(const T& value) { dataName.SetValue(value); }
    bool TryGetValue(T& out) const { return dataName.TryGetValue(out); }

    void OnValueChanged(const T& value) { OnValueChange.Invoke(value); }

private:
    std::string subscribedKey_;
    bool subscribed_ = false;
};

}  // namespace TarvoGames::Internal::DataBank
