#pragma once
#include <string>
#include <unordered_map>

#include "game/data/DataKey.h"

namespace TarvoGames::Internal::DataBank {

// A key as a registry keeps it: its own copy of the text.
struct StoredKey {
    std::string text;
    const Engine::Asset* asset = nullptr;

    explicit StoredKey(DataKey k) : text(k.isText() ? std::string(k.text()) : std::string()), asset(k.asset()) {}
    DataKey view() const { return asset ? DataKey(*asset) : DataKey(text); }
};

struct KeyHash {
    using is_transparent = void;
    size_t operator()(DataKey k) const { return k.Hash(); }
    size_t operator()(const StoredKey& k) const { return k.view().Hash(); }
};

struct KeyEqual {
    using is_transparent = void;
    static DataKey View(DataKey k) { return k; }
    static DataKey View(const StoredKey& k) { return k.view(); }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        return View(a) == View(b);
    }
};

// Map from key to V; finds by DataKey without allocating. Entries are never erased, so references to values
// stay valid for the process.
template <typename V>
using KeyMap = std::unordered_map<StoredKey, V, KeyHash, KeyEqual>;

}  // namespace TarvoGames::Internal::DataBank
