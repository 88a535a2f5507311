#pragma once
#include <string>

#include "engine/core/Asset.h"

namespace Engine {

// The shared assets of the data files. An asset is loaded on first use and lives for the process; every
// call naming the same file gets the same object.
class AssetDatabase {
public:
    // path as in data ("data/InputPressed.asset.json"). nullptr when the file is missing, has errors (logged
    // once) or holds another type.
    static Asset* Load(const std::string& path);
    template <typename T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(Load(path));
    }
};

}  // namespace Engine
