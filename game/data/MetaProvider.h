#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TarvoGames::Internal::DataBank {

// A process-wide two-way index of text metadata on text keys: per key, metadata name to value; per
// metadata name, the keys that were given it (once per SetMetaValue call, repeats included). Never cleared.
class MetaProvider {
public:
    using MetaMap = std::map<std::string, std::string, std::less<>>;

    static void SetMetaValue(std::string_view key, std::string_view metaName, std::string_view metaValue);
    // The stored value, or the empty text when the key or the name is missing.
    static std::string GetMetaValue(std::string_view key, std::string_view metaName);
    static bool HasKey(std::string_view key);
    // Throw MissingKeyError when the key (or the name) was never given metadata.
    static const MetaMap& GetAllMetaForKey(std::string_view key);
    static const std::vector<std::string>& KeysHavingMeta(std::string_view metaName);
    // Keys of the name's list whose value for that name is metaValue, in list order (none when the name
    // is unknown).
    static std::vector<std::string> KeysHavingMetaWithValue(std::string_view metaName, std::string_view metaValue);
    // Keys that match every pair, in the order of the first pair's result, each once; none for no pairs.
    static std::vector<std::string> KeysHavingMetaWithValue(
        const std::vector<std::pair<std::string, std::string>>& pairs);
};

}  // namespace TarvoGames::Internal::DataBank
