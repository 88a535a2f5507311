/*
 * Keeps a particle outside or inside a sphere or capsule, correcting its position in place. The
 * shape is placed from the transform on each call, so it follows a moving bone, and OnCollision is
 * told only of a particle that was moved, with its corrected position.
 */
#include "game/whip/BoneCollider.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/springbone/SpringBoneCollision.h"

using Engine::SpringBoneCollision;
using Engine::Vector3;

void BoneCollider::Collide(Vector3& particlePosition, float particleRadius) {
    const Engine::Transform& t = transform();
    // A mirrored object has a negative scale, yet the radius must stay positive.
    float radius = radius_ * std::fabs(t.lossyScale().x);
    // Local distance from the centre to each cap's centre: height 2 and radius 0.5 give 0.5. At 0
    // or less no straight part is left, so a sphere is used.
    float half = height_ * 0.5f - radius_;
    bool outside = m_Bound == Bound::Outside;
    bool moved;
    if (half <= 0) {
        Vector3 c = t.TransformPoint(m_Center);
        moved = outside ? SpringBoneCollision::OutsideSphere(particlePosition, particleRadius, c, radius)
                        : SpringBoneCollision::InsideSphere(particlePosition, particleRadius, c, radius);
    } else {
        Vector3 offset = DirectionAxis() * half;
        Vector3 a = t.TransformPoint(m_Center - offset);
        Vector3 b = t.TransformPoint(m_Center + offset);
        moved = outside ? SpringBoneCollision::OutsideCapsule(particlePosition, particleRadius, a, b, radius)
                        : SpringBoneCollision::InsideCapsule(particlePosition, particleRadius, a, b, radius);
    }
    if (moved) OnCollision(particlePosition);
}
