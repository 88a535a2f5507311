#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace Engine {

class RigidBody;
struct ColliderState;

// A shape of the physics world, placed in its object's local space and scaled by the object's world scale.
// It belongs to the nearest active RigidBody on its object or above it and moves with that body; with none
// it is static. A trigger pushes nothing and reports entries (OnTriggerEnter); an entry or a contact needs a
// body on at least one side (a dynamic one for contacts). A disabled collider, or one on an inactive object,
// is out of the world: no contacts, no ray hits.
// Fields are read at each fixed step (and before each ray cast): a change, an enable or disable, a new or
// destroyed collider takes effect then.
class Collider : public Behaviour {
public:
    enum class Shape { Box, Sphere, Capsule };

    ~Collider() override;

    bool isTrigger = false;
    // Local, before the object's scale.
    Vector3 center;

    Shape shape() const { return shape_; }
    // The body this collider moved with at the last physics update; nullptr when static or not yet in the
    // world. Valid for the current frame.
    RigidBody* attachedRigidBody() const;

    void Awake() override;
    // The physics world moves colliders; nothing runs in the frame's passes.
    void Update() final {}
    void LateUpdate() final {}
    void FixedUpdate() final {}

protected:
    explicit Collider(Shape shape) : shape_(shape) { SkipFramePasses(); }

private:
    friend class PhysicsWorld;
    Shape shape_;
    ColliderState* state_ = nullptr;  // owned by the physics world while registered
};

}  // namespace Engine
