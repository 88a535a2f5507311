#pragma once
#include <string_view>

#include "engine/core/Asset.h"
#include "game/data/DataKey.h"

namespace TarvoGames::Internal::DataBank {

// Base of every value and event asset. An asset holds no live state: its value or subscribers live in the
// registries under its key, so two assets (or an asset and an accessor) with one key are one channel.
class ReferenceBase : public Engine::Asset {
public:
    // Key by the asset's name (shared with every asset and accessor of that name) or, when false, by this
    // asset alone.
    bool UseNameAsKey = true;

    // The registry key: the name when UseNameAsKey, else this asset. Valid while the asset lives (always).
    virtual DataKey Key() const {
        return UseNameAsKey ? DataKey(name()) : DataKey(static_cast<const Engine::Asset&>(*this));
    }
    // The asset's name, for display, whatever the key.
    virtual std::string_view KeyName() const { return name(); }
};

}  // namespace TarvoGames::Internal::DataBank
