#include "tests/support/RunWhip.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace Engine {

// Runs keep their stored settings in a folder of the test process, never in the user's data directory.
static const std::string& DataHome() {
    static std::string dir = [] {
        char pattern[] = "/tmp/whip-e2e-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

WhipRun RunWhip(const std::string& arguments) {
    WhipRun run;
    std::string command = std::string("cd '") + WHIP_SOURCE_DIR + "' && XDG_DATA_HOME='" + DataHome() + "' '" +
                          WHIP_BINARY_DIR + "/whip' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace Engine
