#pragma once
#include <cstdint>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// A seeded pseudo-random source (xoshiro128**). The same seed gives the same sequence on every machine.
class Random {
public:
    explicit Random(uint64_t seed = 1);
    void Seed(uint64_t seed);

    // Uniform in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [0, 1].
    float Value();
    uint32_t NextUInt();
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();

    // The process-wide source, seeded by InitState (headless runs seed it from --seed).
    static Random& Shared();
    static void InitState(uint64_t seed);
    static uint64_t seed();
    // A source of its own for a subsystem, seeded from the shared seed and a name, so that one subsystem's
    // draws do not shift another's.
    static Random Derive(std::string_view streamName);

private:
    uint32_t s_[4];
};

}  // namespace Engine
