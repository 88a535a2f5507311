#pragma once
#include <cstdint>

namespace TarvoGames {

// Where the SDK reads the time. The system clock unless a test puts a fake in place.
class SdkClock {
public:
    virtual ~SdkClock() = default;
    // Wall-clock Unix time in seconds (UTC), with fractions.
    virtual double UnixTime() = 0;
    // Seconds that drive the SDK's timers; the engine's real time since start (headless: frames of fixed time).
    virtual double Seconds();

    // Whole Unix seconds of the current clock.
    static int64_t UtcNowSeconds();
    static SdkClock& Current();
    // The clock to use from now on; it must outlive its use. nullptr restores the system clock.
    static void Set(SdkClock* clock);
};

}  // namespace TarvoGames
