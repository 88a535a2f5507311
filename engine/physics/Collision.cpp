/*
 * Resolves the stored references to the other side afresh at each call, so that an object
 * destroyed since the contact reads as null, not as a dangling pointer.
 */
#include "engine/physics/Collision.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace Engine {

Collider* Collision::collider() const { return otherCollider.get(); }
RigidBody* Collision::rigidBody() const { return otherRigidBody.get(); }
SceneObject* Collision::sceneObject() const { return otherObject.get(); }

Transform* Collision::transform() const {
    SceneObject* o = otherObject.get();
    return o ? &o->transform() : nullptr;
}

}  // namespace Engine
