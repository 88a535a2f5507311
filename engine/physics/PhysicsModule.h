#pragma once

namespace Engine {

class TypeRegistry;

// Plugs the physics world into the frame loop: one simulation step per fixed step, then trigger and contact
// callbacks; a frame-loop reset empties the world. Install is idempotent.
class PhysicsModule {
public:
    static void Install();
    // RigidBody, the colliders, ConfigurableJoint and their enumerations and records.
    static void RegisterTypes(TypeRegistry& registry);
};

}  // namespace Engine
