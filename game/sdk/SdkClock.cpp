/*
 * Supplies the SDK's time from a replaceable clock, with a separate override for report stamps
 * that affects neither UtcNowSeconds nor the timers.
 */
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
double madeAt = 0;  // 0: reports are made now
}  // namespace

double SdkClock::Seconds() { return Engine::Time::realtimeSinceStartup(); }

// Rounds down before the cast, so -0.5 gives -1 where the cast alone would give 0.
int64_t SdkClock::UtcNowSeconds() { return static_cast<int64_t>(std::floor(Current().UnixTime())); }

double SdkClock::ReportTime() { return madeAt > 0 ? madeAt : Current().UnixTime(); }

// Keeps the outer value, so nested scopes restore it in turn.
SdkClock::MadeAt::MadeAt(double unixTime) : previous_(madeAt) { madeAt = unixTime; }
SdkClock::MadeAt::~MadeAt() { madeAt = previous_; }

SdkClock& SdkClock::Current() { return *current.load(); }

void SdkClock::Set(SdkClock* clock) { current.store(clock ? clock : &systemClock); }

}  // namespace TarvoGames
