/*
 * Keeps text metadata in two maps that SetMetaValue fills together: key to its names and values,
 * and name to the keys given it. Searches by value walk the name's key list, then check each key
 * against the first map, which alone holds values. Nothing is erased, so a key stays known once
 * set.
 */
#include "game/data/MetaProvider.h"

#include <algorithm>

#include "game/data/MissingKeyError.h"

namespace TarvoGames::Internal::DataBank {

namespace {

struct MetaIndex {
    // The std::less<> comparator lets find take a string_view without building a std::string.
    std::map<std::string, MetaProvider::MetaMap, std::less<>> keysToMeta;
    std::map<std::string, std::vector<std::string>, std::less<>> metaToKeys;
};

MetaIndex& Index() {
    static MetaIndex index;
    return index;
}

// The key carries the name with that value.
bool Matches(std::string_view key, std::string_view metaName, std::string_view metaValue) {
    auto& ix = Index();
    auto k = ix.keysToMeta.find(key);
    if (k == ix.keysToMeta.end()) return false;
    auto v = k->second.find(metaName);
    return v != k->second.end() && v->second == metaValue;
}

}  // namespace

void MetaProvider::SetMetaValue(std::string_view key, std::string_view metaName, std::string_view metaValue) {
    auto& ix = Index();
    auto k = ix.keysToMeta.find(key);
    if (k == ix.keysToMeta.end()) k = ix.keysToMeta.emplace(std::string(key), MetaMap()).first;
    k->second.insert_or_assign(std::string(metaName), std::string(metaValue));
    auto m = ix.metaToKeys.find(metaName);
    if (m == ix.metaToKeys.end()) m = ix.metaToKeys.emplace(std::string(metaName), std::vector<std::string>()).first;
    // Appended on every call, even for a key already listed. Setting "color" on "a" to "red", then
    // "blue", leaves the list as a, a but stores only "blue"; a search for "blue" returns a twice,
    // one for "red" nothing.
    m->second.emplace_back(key);
}

std::string MetaProvider::GetMetaValue(std::string_view key, std::string_view metaName) {
    auto& ix = Index();
    auto k = ix.keysToMeta.find(key);
    if (k == ix.keysToMeta.end()) return {};
    auto v = k->second.find(metaName);
    return v == k->second.end() ? std::string() : v->second;
}

bool MetaProvider::HasKey(std::string_view key) { return Index().keysToMeta.contains(key); }

// The reference stays valid because map nodes never move or go away, and later SetMetaValue calls
// show through it.
const MetaProvider::MetaMap& MetaProvider::GetAllMetaForKey(std::string_view key) {
    auto& ix = Index();
    auto k = ix.keysToMeta.find(key);
    if (k == ix.keysToMeta.end()) throw MissingKeyError("no metadata was ever set on the key", key);
    return k->second;
}

// A later SetMetaValue with this name can grow the vector, which invalidates iterators into it.
const std::vector<std::string>& MetaProvider::KeysHavingMeta(std::string_view metaName) {
    auto& ix = Index();
    auto m = ix.metaToKeys.find(metaName);
    if (m == ix.metaToKeys.end()) throw MissingKeyError("no key was ever given the metadata", metaName);
    return m->second;
}

std::vector<std::string> MetaProvider::KeysHavingMetaWithValue(std::string_view metaName, std::string_view metaValue) {
    std::vector<std::string> out;
    auto& ix = Index();
    auto m = ix.metaToKeys.find(metaName);
    if (m == ix.metaToKeys.end()) return out;
    for (const std::string& key : m->second)
        if (Matches(key, metaName, metaValue)) out.push_back(key);
    return out;
}

std::vector<std::string> MetaProvider::KeysHavingMetaWithValue(
    const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<std::string> out;
    if (pairs.empty()) return out;
    for (const std::string& key : KeysHavingMetaWithValue(pairs[0].first, pairs[0].second)) {
        // The first pair's result can repeat a key, so one already accepted is skipped.
        if (std::find(out.begin(), out.end(), key) != out.end()) continue;
        bool all = true;
        // Starts at 1 because the call above already matched pair 0.
        for (size_t i = 1; i < pairs.size() && all; ++i) all = Matches(key, pairs[i].first, pairs[i].second);
        if (all) out.push_back(key);
    }
    return out;
}

}  // namespace TarvoGames::Internal::DataBank
