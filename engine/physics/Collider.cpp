/*
 * Ties a collider's lifetime to the physics world: registered on Awake, unregistered on
 * destruction.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/RigidBody.h"

namespace Engine {

Collider::~Collider() { PhysicsWorld::Get().Unregister(*this); }

void Collider::Awake() { PhysicsWorld::Get().Register(*this); }

// state_ is null before Awake, so each link is tested before the next is followed.
RigidBody* Collider::attachedRigidBody() const {
    return state_ && state_->present && state_->body ? state_->body->owner : nullptr;
}

}  // namespace Engine
