#pragma once
#include <concepts>

#include "game/data/DataKey.h"

namespace TarvoGames::Internal::DataBank {

// Has a registry key: value and event assets, accessors.
template <typename K>
concept IKey = requires(const K& k) {
    { k.Key() } -> std::convertible_to<DataKey>;
};

}  // namespace TarvoGames::Internal::DataBank
