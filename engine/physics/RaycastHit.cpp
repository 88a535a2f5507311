/*
 * Resolves a hit's handles to pointers on each call. The body's transform wins over the
 * collider's, so a child collider's hit reports the object that moves.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace Engine {

Collider* RaycastHit::collider() const { return hitCollider.get(); }
RigidBody* RaycastHit::rigidBody() const { return hitRigidBody.get(); }

Transform* RaycastHit::transform() const {
    if (RigidBody* b = hitRigidBody.get()) return &b->transform();
    if (Collider* c = hitCollider.get()) return &c->transform();
    return nullptr;
}

}  // namespace Engine
