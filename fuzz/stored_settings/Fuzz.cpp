// Stored settings: any key and value (bytes split at the first NUL) is kept and read back as it was, and a
// store reopened from disk gives the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/StoredSettings.h"

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        char pattern[] = "/tmp/whip-fuzz-settings-XXXXXX";
        Log::SetEcho(false);
        return std::filesystem::path(::mkdtemp(pattern));
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t split = text.find('\0');
    std::string key = text.substr(0, split), value = split == std::string::npos ? "" : text.substr(split + 1);
    StoredSettings::OpenAt(dir);
    StoredSettings::SetString(key, value);
    if (StoredSettings::GetString(key, "\x01missing") != value) std::abort();
    const int number = static_cast<int>(size * 2654435761u);
    StoredSettings::SetInt(key + "#int", number);
    StoredSettings::Close();
    StoredSettings::OpenAt(dir);
    if (StoredSettings::GetString(key, "\x01missing") != value) std::abort();
    if (StoredSettings::GetInt(key + "#int", -1) != number) std::abort();
    StoredSettings::DeleteAll();
    StoredSettings::Close();
    return 0;
}
