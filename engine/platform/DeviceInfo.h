#pragma once
#include <string>

namespace Engine {

// What the platform tells about the device, for the console's system page.
struct DeviceInfo {
    // The maker's product name (desktops: the DMI product name), else "Unknown".
    std::string deviceModel;
    // The user-given name (desktops: the host name).
    std::string deviceName;
    // "Handheld" on phones and tablets, "Desktop" elsewhere.
    std::string deviceType;
    // A salted hash of the machine id (hex): stable for the machine, never the id itself; "" without one.
    std::string deviceUniqueIdentifier;

    static DeviceInfo Current();
    // The identifier for a machine id (exposed for tests).
    static std::string HashMachineId(const std::string& machineId);
};

}  // namespace Engine
