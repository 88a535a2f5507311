/*
 * Pushes a particle sphere out of, or back into, simple volumes by moving its centre p in place.
 * The capsule tests reduce to the sphere tests: the point of the capsule's segment nearest to p
 * becomes the sphere's centre. The functions hold no state, and each push returns false and leaves
 * p as it was when the particle is already where it may be, touching included.
 */
#include "engine/springbone/SpringBoneCollision.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

Vector3 SpringBoneCollision::ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A segment shorter than about 1e-6 units counts as the point a, which avoids dividing by a
    // length near zero.
    if (len2 < 1e-12f) return a;
    // t is the projection of p on the segment as a fraction of its length, clamped so that points
    // past an end give that end. With a = (0,0,0), b = (4,0,0) and p = (1,3,0), t = 4 / 16 = 0.25
    // and the result is (1,0,0).
    float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

bool SpringBoneCollision::OutsideSphere(Vector3& p, float particleRadius, Vector3 center, float radius) {
    // The particle's radius is added to the sphere's, so the test only has to handle a point.
    // Comparing squares leaves the square root to the particles that really overlap.
    float r = radius + particleRadius;
    Vector3 d = p - center;
    float len2 = d.sqrMagnitude();
    if (len2 >= r * r) return false;
    float len = std::sqrt(len2);
    // A particle at the very centre has no way out of its own; up is as good as any.
    Vector3 dir = len > 1e-6f ? d / len : Vector3::up();
    p = center + dir * r;
    return true;
}

bool SpringBoneCollision::InsideSphere(Vector3& p, float particleRadius, Vector3 center, float radius) {
    // Room left for the particle's centre: a particle of radius 0.5 in a sphere of radius 2 may
    // have its centre up to 1.5 from the middle.
    float r = radius - particleRadius;
    Vector3 d = p - center;
    if (r <= 0.0f) {
        if (d == Vector3::zero()) return false;
        p = center;
        return true;
    }
    float len2 = d.sqrMagnitude();
    if (len2 <= r * r) return false;
    // Shortens d to length r and keeps its direction. len2 is above r * r here, so the divisor
    // cannot be zero.
    p = center + d * (r / std::sqrt(len2));
    return true;
}

bool SpringBoneCollision::OutsideCapsule(Vector3& p, float particleRadius, Vector3 a, Vector3 b, float radius) {
    return OutsideSphere(p, particleRadius, ClosestOnSegment(p, a, b), radius);
}

bool SpringBoneCollision::InsideCapsule(Vector3& p, float particleRadius, Vector3 a, Vector3 b, float radius) {
    return InsideSphere(p, particleRadius, ClosestOnSegment(p, a, b), radius);
}

bool SpringBoneCollision::AbovePlane(Vector3& p, float particleRadius, Vector3 point, Vector3 normal) {
    Vector3 n = normal.normalized();
    // A normal without a direction defines no plane, so the particle stays where it is.
    if (n == Vector3::zero()) return false;
    // Signed distance of the particle's lowest point from the plane, negative when it has sunk in.
    // A centre 0.2 above the plane with radius 0.5 gives -0.3, and subtracting n * -0.3 lifts it
    // by 0.3.
    float depth = Vector3::Dot(p - point, n) - particleRadius;
    if (depth >= 0.0f) return false;
    p -= n * depth;
    return true;
}

}  // namespace Engine
