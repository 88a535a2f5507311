#pragma once
#include <string>
#include <string_view>

namespace Engine {

// The assets/ folder that data paths are relative to.
class AssetRoot {
public:
    static void Set(std::string directory);
    // The set folder, else the first of <exe>/../assets, <exe>/assets, ./assets that exists.
    static const std::string& Get();
    // A path relative to assets/ made absolute; absolute paths are returned as they are.
    static std::string Resolve(std::string_view path);
};

}  // namespace Engine
