#include "app/Validation.h"

#include "engine/assets/DataLoader.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace App {

using namespace Engine;

int Validate(const std::vector<std::string>& given) {
    std::vector<std::string> named;
    for (const std::string& f : given)
        if (!f.empty()) named.push_back(f);
    // Members whose types nobody registered are a fault of the build, not of the data; say so first.
    std::vector<std::string> incomplete = TypeRegistry::Instance().CheckComplete();
    for (const std::string& p : incomplete) Log::Error("type registry: " + p);
    // A level of the build is played: it needs a camera to show it and the progression to leave it.
    DataLoader::SetBuildSceneRequirements({{"MainCamera", "Camera", "main camera (an object tagged MainCamera with a Camera)"},
                                           {"", "LevelManager", "LevelManager"}});
    std::vector<std::string> files = named.empty() ? DataLoader::AllDataFiles() : named;
    size_t errorCount = incomplete.size(), badFiles = 0;
    for (const std::string& f : files) {
        std::vector<LoadError> errors;
        if (DataLoader::ValidateFile(f, errors)) continue;
        ++badFiles;
        errorCount += errors.size();
        for (const LoadError& e : errors) Log::Error(e.ToString());
    }
    auto plural = [](size_t n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); };
    if (errorCount == 0) {
        Log::Info("validated " + plural(files.size(), "file") + ": no errors");
        return 0;
    }
    Log::Info("validated " + plural(files.size(), "file") + ": " + plural(errorCount, "error") + " in " +
              plural(badFiles, "file"));
    return 1;
}

}  // namespace App
