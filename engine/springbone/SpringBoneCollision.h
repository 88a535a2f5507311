#pragma once
#include "engine/math/Vector3.h"

namespace Engine {

// The push-out of a particle sphere (centre p, radius particleRadius) by the volumes colliders are made of.
// All in world space and world units. Each returns true when it moved the particle, which then touches the
// volume's surface from the allowed side.
class SpringBoneCollision {
public:
    // Keeps the particle outside the sphere.
    static bool OutsideSphere(Vector3& p, float particleRadius, Vector3 center, float radius);
    // Keeps the particle inside the sphere (at its centre when it does not fit).
    static bool InsideSphere(Vector3& p, float particleRadius, Vector3 center, float radius);
    // A capsule: the points within radius of the segment from a to b.
    static bool OutsideCapsule(Vector3& p, float particleRadius, Vector3 a, Vector3 b, float radius);
    static bool InsideCapsule(Vector3& p, float particleRadius, Vector3 a, Vector3 b, float radius);
    // Keeps the particle on the side of the plane (through point) that normal points to.
    static bool AbovePlane(Vector3& p, float particleRadius, Vector3 point, Vector3 normal);

    // The point of the segment from a to b nearest to p.
    static Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b);
};

}  // namespace Engine
