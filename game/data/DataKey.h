#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {
class Asset;
}

namespace TarvoGames::Internal::DataBank {

// A registry key: a text, compared by content, or one asset, compared by identity. A DataKey is a view: the
// text it names must outlive it (the registries copy what they keep), which keeps lookups free of
// allocation.
class DataKey {
public:
    DataKey(const char* text) : text_(text) {}         // NOLINT: keys are written as plain text
    DataKey(std::string_view text) : text_(text) {}    // NOLINT
    DataKey(const std::string& text) : text_(text) {}  // NOLINT
    explicit DataKey(const Engine::Asset& asset) : asset_(&asset) {}

    bool isText() const { return asset_ == nullptr; }
    std::string_view text() const { return text_; }
    // The asset of an identity key, else nullptr.
    const Engine::Asset* asset() const { return asset_; }
    // What a person reads: the text, or the asset's name.
    std::string_view displayName() const;

    size_t Hash() const;
    bool operator==(const DataKey& o) const { return asset_ == o.asset_ && (asset_ || text_ == o.text_); }

private:
    std::string_view text_;
    const Engine::Asset* asset_ = nullptr;
};

}  // namespace TarvoGames::Internal::DataBank
