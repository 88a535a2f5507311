// Scene, template and asset files: the input is served as one of the three (chosen by its length) and
// validated as the game validates a file before it runs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/assets/DataLoader.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/Log.h"

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        AssetRoot::Set(std::string(WHIP_SOURCE_DIR) + "/assets");
        Log::SetEcho(false);
        App::RegisterAllTypes();
        return true;
    }();
    (void)ready;
    static const char* paths[] = {"scenes/Fuzz.scene.json", "templates/Fuzz.json", "data/Fuzz.asset.json"};
    const std::string path = paths[size % 3];
    DataLoader::AddInlineFile(path, std::string(reinterpret_cast<const char*>(data), size));
    std::vector<LoadError> errors;
    DataLoader::ValidateFile(path, errors);
    return 0;
}
