/*
 * Names and hashes a key by its asset when it has one, otherwise by its text.
 */
#include "game/data/DataKey.h"

#include <functional>

#include "engine/core/Asset.h"

namespace TarvoGames::Internal::DataBank {

std::string_view DataKey::displayName() const { return asset_ ? std::string_view(asset_->name()) : text_; }

size_t DataKey::Hash() const {
    // Hashes the address, matching operator==, so two assets with the same name remain different
    // keys.
    if (asset_) return std::hash<const void*>{}(asset_) ^ 0x9e3779b97f4a7c15ull;
    return std::hash<std::string_view>{}(text_);
}

}  // namespace TarvoGames::Internal::DataBank
