#pragma once
#include <memory>

#include "engine/physics/PhysicsRecording.h"

namespace Engine {

// A bare Bullet world rebuilt from a recording and stepped alone: no scene, no transforms, no callbacks.
// Before each step it is put as the recording has it (objects joining and leaving, joints, placements,
// velocities, forces, activation); the step itself is Bullet's simulation and nothing else, so that timing
// Simulate alone measures what the level's physics costs. Steps go in order, from the first.
class PhysicsReplay {
public:
    explicit PhysicsReplay(const PhysicsRecording& recording);
    ~PhysicsReplay();
    PhysicsReplay(const PhysicsReplay&) = delete;
    PhysicsReplay& operator=(const PhysicsReplay&) = delete;

    int steps() const;
    // Puts the world as it stood at the start of step i.
    void Prepare(int i);
    // Step i's simulation.
    void Simulate(int i);
    // After Simulate(i): the farthest a replayed body ended from where the recorded one did.
    float Error(int i) const;

private:
    struct World;
    const PhysicsRecording& recording_;
    std::unique_ptr<World> world_;
};

}  // namespace Engine
