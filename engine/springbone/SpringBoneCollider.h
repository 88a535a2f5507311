#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Base of the volumes a spring-bone chain's particles collide with. A chain passes each of its particles to
// every collider of its list that exists and is enabled (on an active object), once per simulation step.
// Derived colliders use SpringBoneCollision for the push-out.
class SpringBoneCollider : public Behaviour {
public:
    // Moves a particle (a sphere of particleRadius, world units, at particlePosition in world space) to
    // where this collider allows it. Does nothing here.
    virtual void Collide(Vector3& particlePosition, float particleRadius);

    // Whether chains pass particles to it now: enabled, on an object active in the hierarchy.
    bool collides() const { return isActiveAndEnabled(); }
};

}  // namespace Engine
