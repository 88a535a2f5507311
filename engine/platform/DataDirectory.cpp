#include "engine/platform/DataDirectory.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace Engine {

namespace {

struct DirectoryState {
    std::mutex mutex;
    std::filesystem::path overridden;
    std::filesystem::path lastReported;  // the last directory whose failure was logged
    bool noHomeReported = false;
};

DirectoryState& State() {
    static DirectoryState s;
    return s;
}

std::filesystem::path DefaultDirectory() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "whip";
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || home[0] == '\0') return {};
    return std::filesystem::path(home) / ".local" / "share" / "whip";
}

// Creates every missing component of dir with mode 0700. Returns an empty string on success,
// else what failed and why.
std::string CreateDirectories(const std::filesystem::path& dir) {
    std::filesystem::path prefix;
    for (const auto& part : dir) {
        prefix /= part;
        if (part == prefix.root_path() || part.empty()) continue;
        if (mkdir(prefix.c_str(), 0700) == 0) {
            // The umask may have taken bits away; the owner needs all three.
            chmod(prefix.c_str(), 0700);
            continue;
        }
        int err = errno;
        struct stat st;
        if (err == EEXIST && stat(prefix.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) continue;
            err = ENOTDIR;
        }
        return prefix.string() + ": " + std::strerror(err);
    }
    return {};
}

}  // namespace

void DataDirectory::Set(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = path.empty() ? path : std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.overridden = absolute.lexically_normal();
}

std::filesystem::path DataDirectory::Path() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.overridden.empty() ? DefaultDirectory() : s.overridden;
}

std::filesystem::path DataDirectory::Get() {
    auto& s = State();
    std::string failure;
    std::filesystem::path dir;
    {
        std::lock_guard lock(s.mutex);
        dir = s.overridden.empty() ? DefaultDirectory() : s.overridden;
        if (dir.empty()) {
            if (!s.noHomeReported) failure = "data directory: neither XDG_DATA_HOME nor a home directory is known";
            s.noHomeReported = true;
        } else {
            std::string why = CreateDirectories(dir);
            if (why.empty()) {
                if (s.lastReported == dir) s.lastReported.clear();
            } else if (s.lastReported != dir) {
                s.lastReported = dir;
                failure = "data directory: cannot create " + dir.string() + " (" + why + ")";
            }
        }
    }
    // Logged outside the lock: a listener may ask for the directory again.
    if (!failure.empty()) Log::Error(failure);
    return dir;
}

}  // namespace Engine
