/*
 * Turns the plane's local settings into world space on each call and leaves the push itself to the
 * engine's plane routine.
 */
#include "game/whip/BonePlaneCollider.h"

#include "engine/core/Transform.h"
#include "engine/springbone/SpringBoneCollision.h"

using Engine::Vector3;

void BonePlaneCollider::Collide(Vector3& particlePosition, float particleRadius) {
    const Engine::Transform& t = transform();
    Vector3 normal = t.TransformDirection(DirectionAxis());
    // AbovePlane works on one side only, so Inside is the same call with the normal reversed.
    if (m_Bound == Bound::Inside) normal = -normal;
    Engine::SpringBoneCollision::AbovePlane(particlePosition, particleRadius, t.TransformPoint(m_Center), normal);
}
