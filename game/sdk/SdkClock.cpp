#include "game/sdk/SdkClock.h"

#include <atomic>
#include <chrono>
#include <cmath>

#include "engine/core/Time.h"

namespace TarvoGames {

namespace {
class SystemClock final : public SdkClock {
public:
    double UnixTime() override {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
};

SystemClock systemClock;
std::atomic<SdkClock*> current{&systemClock};
}  // namespace

double SdkClock::Seconds() { return Engine::Time::realtimeSinceStartup(); }

int64_t SdkClock::UtcNowSeconds() { return static_cast<int64_t>(std::floor(Current().UnixTime())); }

SdkClock& SdkClock::Current() { return *current.load(); }

void SdkClock::Set(SdkClock* clock) { current.store(clock ? clock : &systemClock); }

}  // namespace TarvoGames
