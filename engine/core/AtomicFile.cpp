/*
 * Writes a file by letting a callback fill a temporary one and renaming that over the target, so
 * that readers of the target see the old content or the new, not a part of it.
 */
#include "engine/core/AtomicFile.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

bool AtomicFile::CheckTarget(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = "no file named";
        return false;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Only an existing target of another type is refused; a missing one passes, and so does one
    // whose status cannot be read.
    if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
        why = path + ": not a regular file";
        return false;
    }
    return true;
}

bool AtomicFile::Write(const std::string& path,
                       const std::function<bool(const std::string& temporaryPath, std::string& why)>& write,
                       std::string& why) {
    if (!CheckTarget(path, why)) return false;
    // Beside the target, so that the rename stays on one file system and is atomic.
    const std::string temporary = path + ".part-" + std::to_string(static_cast<long>(::getpid()));
    std::error_code ec;
    if (!write(temporary, why)) {
        fs::remove(temporary, ec);
        // The callback's own reason is kept; this text serves only when why is still empty.
        if (why.empty()) why = path + ": cannot be written";
        return false;
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        why = path + ": cannot be written (" + ec.message() + ")";
        return false;
    }
    return true;
}

}  // namespace Engine
