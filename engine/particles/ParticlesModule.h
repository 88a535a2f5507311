#pragma once
#include <cstdint>

namespace Engine {

class ParticleSystem;
class TypeRegistry;
template <typename T>
class ActiveList;

// The particles module: advances every enabled ParticleSystem after LateUpdate.
class ParticlesModule {
public:
    // Adds the frame and reset hooks; later calls do nothing. Particle systems call it when enabled.
    static void Install();
    static bool installed();
    // ParticleSystem and its records and enumerations.
    static void RegisterTypes(TypeRegistry& registry);

    // Engine internals: the systems the hook advances, and the seeds of automatic-seed plays (a stream of
    // its own, so that a run with the same seed draws the same particles).
    static ActiveList<ParticleSystem>& Systems();
    static uint32_t NextAutoSeed();
};

}  // namespace Engine
