#pragma once
#include <concepts>
#include <string_view>

namespace TarvoGames::Internal::DataBank {

// Has a key name for people to read: the asset's name, or an accessor's key text.
template <typename K>
concept IKeyDisplayName = requires(const K& k) {
    { k.KeyName() } -> std::convertible_to<std::string_view>;
};

}  // namespace TarvoGames::Internal::DataBank
