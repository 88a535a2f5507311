#pragma once
#include "game/data/EventProvider.h"
#include "game/data/KeyMap.h"
#include "game/data/MissingKeyError.h"
#include "game/data/UntypedValue.h"

namespace TarvoGames::Internal::DataBank {

// The process-wide live values of one type: per key, a T. Created empty on first use and never cleared,
// so a value written in one scene is still there in the next. A value's change notification is the
// EventProvider<T> channel of the same key. Main thread only.
template <typename T>
class DataProvider {
public:
    using Handler = typename EventProvider<T>::Handler;

    // The value under key. Throws MissingKeyError when the key was never written. The reference is valid
    // until the key is next written.
    static const T& GetValue(DataKey key) {
        auto& values = Values();
        auto it = values.find(key);
        if (it == values.end()) throw MissingKeyError(key);
        return it->second;
    }
    // False, and out set to T's default, when the key was never written.
    static bool TryGetValue(DataKey key, T& out) {
        auto& values = Values();
        auto it = values.find(key);
        if (it == values.end()) {
            out = T{};
            return false;
        }
        out = it->second;
        return true;
    }
    // Stores value and notifies the key's subscribers, unless the key already holds an equal value: then
    // nothing is stored and nobody hears of it (one lookup, one comparison, no allocation), so a component
    // may write every frame. The first write of a key always notifies.
    static void SetValue(DataKey key, const T& value) {
        auto& values = Values();
        auto it = values.find(key);
        if (it != values.end()) {
            if (ValueEquals(it->second, value)) return;
            it->second = value;
        } else {
            values.emplace(StoredKey(key), value);
        }
        // The caller's value, not the stored one: a handler may write the key again while others still run.
        EventProvider<T>::Invoke(key, value);
    }
    // Stores value under a key never written, telling nobody: it makes the key's room before play writes it.
    static void Seed(DataKey key, const T& value) {
        auto& values = Values();
        if (values.find(key) == values.end()) values.emplace(StoredKey(key), value);
    }
    static bool HasKey(DataKey key) { return Values().find(key) != Values().end(); }

    static void RegisterOnValueChange(DataKey key, Handler handler) { EventProvider<T>::RegisterEvent(key, handler); }
    static void RegisterOnValueChange_NoDebug(DataKey key, Handler handler) { RegisterOnValueChange(key, handler); }
    static void UnregisterOnValueChange(DataKey key, Handler handler) {
        EventProvider<T>::UnregisterEvent(key, handler);
    }

private:
    static KeyMap<T>& Values() {
        static KeyMap<T> values;
        return values;
    }
};

}  // namespace TarvoGames::Internal::DataBank
