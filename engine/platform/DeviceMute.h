#pragma once
#include <functional>

namespace Engine {

// Whether the device's sound is muted, and who hears it change. On a desktop it comes from --muted and a
// setting; on a phone from the ringer switch.
class DeviceMute {
public:
    static bool IsMuted();
    // Listeners hear only real changes.
    static void Set(bool muted);
    static int AddListener(std::function<void(bool muted)> listener);
    static void RemoveListener(int id);
};

}  // namespace Engine
