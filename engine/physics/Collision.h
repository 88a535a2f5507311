#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

// One point where two colliders touch; normal points from the other collider towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    // Negative while they overlap.
    float separation = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// What OnCollisionEnter hears about a contact that has begun, seen from one side: the other collider, its
// body and that body's object (the collider's own object when it has no body), and where they touch.
// Handed to the hook by reference; copy what you keep.
struct Collision {
    static constexpr int maxContacts = 4;

    Ref<Collider> otherCollider;
    Ref<RigidBody> otherRigidBody;
    Ref<SceneObject> otherObject;
    // The other side's velocity minus this side's, before the step, in world units per second.
    Vector3 relativeVelocity;
    ContactPoint contacts[maxContacts];
    int contactCount = 0;

    // None once destroyed.
    Collider* collider() const;
    RigidBody* rigidBody() const;
    SceneObject* sceneObject() const;
    Transform* transform() const;
};

}  // namespace Engine
