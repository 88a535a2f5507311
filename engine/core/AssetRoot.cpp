/*
 * Picks the assets folder on first use, unless Set named one, and resolves data paths against it;
 * an empty root means none is chosen yet.
 */
#include "engine/core/AssetRoot.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace Engine {

namespace fs = std::filesystem;

static std::string& Root() {
    static std::string root;
    return root;
}

void AssetRoot::Set(std::string directory) { Root() = std::move(directory); }

const std::string& AssetRoot::Get() {
    std::string& root = Root();
    if (!root.empty()) return root;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::vector<fs::path> candidates;
    if (!ec) {
        // For /game/bin/app this gives /game/assets, and the next line gives /game/bin/assets.
        candidates.push_back(exe.parent_path().parent_path() / "assets");
        candidates.push_back(exe.parent_path() / "assets");
    }
    candidates.push_back(fs::current_path(ec) / "assets");
    for (auto& c : candidates) {
        // A folder counts only when it holds build.json, so an unrelated one named assets is
        // passed over.
        if (fs::is_directory(c, ec) && fs::exists(c / "build.json", ec)) {
            root = fs::weakly_canonical(c, ec).string();
            return root;
        }
    }
    // The fallback is cached too, so the search is not repeated.
    root = "assets";
    return root;
}

std::string AssetRoot::Resolve(std::string_view path) {
    fs::path p(path);
    if (p.is_absolute()) return p.string();
    return (fs::path(Get()) / p).lexically_normal().string();
}

}  // namespace Engine
