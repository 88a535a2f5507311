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
    // The Unix time to stamp on a report: now, or the time a kept call was made while it is forwarded.
    static double ReportTime();

    // While it lives, reports are stamped with unixTime: the bridge forwarding a call made earlier. Main thread.
    class MadeAt {
    public:
        explicit MadeAt(double unixTime);
        ~MadeAt();
        MadeAt(const MadeAt&) = delete;
        MadeAt& operator=(const MadeAt&) = delete;

    private:
        double previous_;
    };
    static SdkClock& Current();
    // The clock to use from now on; it must outlive its use. nullptr restores the system clock.
    static void Set(SdkClock* clock);
};

}  // namespace TarvoGames
