#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "game/data/DataProvider.h"
#include "game/data/UntypedValue.h"

namespace TarvoGames::Internal::DataBank {

template <typename T = void>
struct DataAccessor;

// A text key into the value registries, held by value inside components ("dataName": {"dataKey": "X"}).
// A key equal to a value asset's name reaches that asset's live value.
template <>
struct DataAccessor<void> {
    std::string dataKey;

    DataAccessor() = default;
    explicit DataAccessor(std::string key) : dataKey(std::move(key)) {}

    DataKey Key() const { return DataKey(dataKey); }
    std::string_view KeyName() const { return dataKey; }
};

// DataProvider<T> under dataKey, with the contract of a value asset (IData).
template <typename T>
struct DataAccessor : DataAccessor<void> {
    using ValueHandler = Handler<const T&>;
    using DataAccessor<void>::DataAccessor;

    // Throws MissingKeyError when the key was never written; valid until the key is next written.
    const T& Value() const { return DataProvider<T>::GetValue(Key()); }
    void SetValue(const T& v) const { DataProvider<T>::SetValue(Key(), v); }
    void SubscribeOnValueChange(ValueHandler h) const { DataProvider<T>::RegisterOnValueChange(Key(), h); }
    void UnsubscribeOnValueChange(ValueHandler h) const { DataProvider<T>::UnregisterOnValueChange(Key(), h); }
    bool TryGetValue(T& out) const { return DataProvider<T>::TryGetValue(Key(), out); }

    operator const T&() const { return Value(); }  // NOLINT: reads as its value, like the asset
    // The text form of Value; empty while the key holds no value.
    std::string ToString() const {
        T v;
        return TryGetValue(v) ? ToText(UntypedValue(v)) : std::string();
    }
};

}  // namespace TarvoGames::Internal::DataBank
