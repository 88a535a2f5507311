#include "engine/platform/DeviceInfo.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace Engine {

namespace {

// First line of a small system file, trimmed; "" when it cannot be read.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line.size() > 256 ? line.substr(0, 256) : line;
}

// FNV-1a, 64 bits, over the bytes of text, from a given state.
uint64_t Fnv(uint64_t h, const std::string& text) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::string DeviceInfo::HashMachineId(const std::string& machineId) {
    if (machineId.empty()) return {};
    // The salt keeps the value from matching the id's hash in any other program; two rounds with different
    // salts give 128 bits.
    const uint64_t a = Fnv(Fnv(14695981039346656037ull, "whip.device-id.a:"), machineId);
    const uint64_t b = Fnv(Fnv(14695981039346656037ull, "whip.device-id.b:"), machineId);
    char out[33];
    std::snprintf(out, sizeof out, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return out;
}

DeviceInfo DeviceInfo::Current() {
    DeviceInfo info;
    info.deviceModel = FirstLine("/sys/class/dmi/id/product_name");
    if (info.deviceModel.empty()) info.deviceModel = "Unknown";
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) info.deviceName = host;
#if defined(__ANDROID__) || defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    info.deviceType = "Handheld";
#else
    info.deviceType = "Desktop";
#endif
    std::string machineId = FirstLine("/etc/machine-id");
    if (machineId.empty()) machineId = FirstLine("/var/lib/dbus/machine-id");
    info.deviceUniqueIdentifier = HashMachineId(machineId);
    return info;
}

}  // namespace Engine
