#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"

namespace Engine {

// Assets made by tests live for the whole process, as the loader's do: the process-wide registries keep
// their identity, so freeing one between tests would leave a registry pointing at nothing. They are owned
// here (never leaked), in the order made.
inline std::vector<std::unique_ptr<Asset>>& KeptAssets() {
    static auto* kept = new std::vector<std::unique_ptr<Asset>>;
    return *kept;
}

template <typename A, typename... Args>
A* KeepAsset(Args&&... args) {
    auto asset = std::make_unique<A>(std::forward<Args>(args)...);
    A* raw = asset.get();
    KeptAssets().push_back(std::move(asset));
    return raw;
}

}  // namespace Engine
