#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class RigidBody;
class Transform;

// Where a ray met a collider. Keeps handles, so a hit may be kept across frames.
struct RaycastHit {
    Vector3 point;
    // The surface normal at point, facing the ray.
    Vector3 normal;
    // From the ray's origin, in world units.
    float distance = 0;
    Ref<Collider> hitCollider;
    // The body the collider moves with; none for a static collider.
    Ref<RigidBody> hitRigidBody;

    Collider* collider() const;
    RigidBody* rigidBody() const;
    // The body's transform, or the collider's when it has none; nullptr once gone.
    Transform* transform() const;
};

}  // namespace Engine
