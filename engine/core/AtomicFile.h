#pragma once
#include <functional>
#include <string>

namespace Engine {

// Files the game writes (recorded input, screenshots, sound and video captures) appear whole or not at all:
// written under a temporary name beside the target, then renamed over it.
class AtomicFile {
public:
    // False, with why, when the target exists and is not a regular file (a folder, a device, a FIFO): writing
    // there would block, fill a device or replace something that is not ours.
    static bool CheckTarget(const std::string& path, std::string& why);

    // Runs write(temporaryPath), then renames the temporary file to path. When write fails (false, with why)
    // or the rename does, the temporary file is removed and path is left as it was.
    static bool Write(const std::string& path,
                      const std::function<bool(const std::string& temporaryPath, std::string& why)>& write,
                      std::string& why);
};

}  // namespace Engine
