/*
 * Generates repeatable random numbers from four 32-bit words of state. Seed spreads one 64-bit
 * seed over them, and the ranges and vectors are built on NextUInt, which advances them. InitState
 * sets the shared generator and the shared seed together; Derive makes separate generators from
 * that seed and a name.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace Engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint64_t& SharedSeed() {
    static uint64_t s = 1;
    return s;
}
}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would stay zero for ever, since the step only multiplies, shifts, rotates
    // and xors.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextUInt() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits because the span can exceed an int. Range(-2, 3) has span 5, so a draw of
    // 12 gives 12 % 5 = 2 and returns 0.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes both 0 and 1 possible.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 v = InsideUnitSphere();
        // Vectors of length 0.01 or less are redrawn, so normalizing never divides by nearly zero.
        if (v.sqrMagnitude() > 1e-4f) return v.normalized();
    }
}

Random& Random::Shared() {
    static Random r(1);
    return r;
}

void Random::InitState(uint64_t seed) {
    SharedSeed() = seed;
    Shared().Seed(seed);
}

uint64_t Random::seed() { return SharedSeed(); }

Random Random::Derive(std::string_view name) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // Uses the seed, not the shared generator's state, so earlier draws from Shared do not change
    // the result.
    return Random(h ^ (SharedSeed() * 0x9E3779B97F4A7C15ull));
}

}  // namespace Engine
