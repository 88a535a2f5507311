#pragma once
#include <filesystem>

namespace Engine {

// The directory that holds what the game stores between runs (its stored settings).
class DataDirectory {
public:
    // Overrides the default (the --data-dir option). A relative path is taken from the current
    // directory at the time of the call; an empty path restores the default.
    static void Set(const std::filesystem::path& path);

    // The set directory, else $XDG_DATA_HOME/whip, else ~/.local/share/whip. It is created, with its
    // missing parents, with mode 0700 when absent. When it cannot be created the error is logged
    // (once per directory) and the path is still returned; it is empty only when no home is known.
    static std::filesystem::path Get();
    // The directory Get answers, without creating it or logging; empty when no home is known.
    static std::filesystem::path Path();
};

}  // namespace Engine
