#pragma once
#include <string>

namespace Engine {

// Runs the whip binary of this build with the given arguments (a shell-quoted string) and captures what it
// printed on standard output and standard error together.
struct WhipRun {
    int exitCode = -1;
    std::string output;
};
WhipRun RunWhip(const std::string& arguments);

}  // namespace Engine
