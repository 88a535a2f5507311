/*
 * Joins the engine's body component to the Bullet body held in its BodyState. Awake registers with
 * the physics world and the destructor unregisters. While the Bullet body is present, getters read
 * from it; otherwise they answer from the stored velocities or the object's transform. Velocity
 * setters write the stored copy and a present dynamic body at once, whereas AddForce and AddTorque
 * only add to sums that wait for the next fixed step.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace Engine {

namespace {
// Null both before registration and while the body is out of the world, so callers need one test
// to choose their fallback.
btRigidBody* Built(BodyState* s) { return s && s->present ? s->body.get() : nullptr; }
}  // namespace

RigidBody::~RigidBody() { PhysicsWorld::Get().Unregister(*this); }

void RigidBody::Awake() { PhysicsWorld::Get().Register(*this); }

Vector3 RigidBody::velocity() const {
    if (btRigidBody* b = Built(state_)) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void RigidBody::SetVelocity(Vector3 v) {
    velocity_ = v;
    // A kinematic body keeps only the stored value, since its motion comes from its transform. A
    // dynamic one is also activated, because Bullet does not move a sleeping body.
    if (btRigidBody* b = Built(state_); b && !state_->kinematic) {
        b->setLinearVelocity(ToBt(v));
        b->activate(true);
    }
}

Vector3 RigidBody::angularVelocity() const {
    // Bullet and the stored copy both use radians per second: a value of pi reads as 180.
    if (btRigidBody* b = Built(state_)) return FromBt(b->getAngularVelocity()) * Mathf::Rad2Deg;
    return angularVelocity_ * Mathf::Rad2Deg;
}

void RigidBody::SetAngularVelocity(Vector3 degreesPerSecond) {
    angularVelocity_ = degreesPerSecond * Mathf::Deg2Rad;
    if (btRigidBody* b = Built(state_); b && !state_->kinematic) {
        b->setAngularVelocity(ToBt(angularVelocity_));
        b->activate(true);
    }
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        // Uses the mass at the time of the call: an acceleration of 3 on a mass of 2 adds a force
        // of 6, and changing mass before the step does not rescale it.
        case ForceMode::Acceleration: force_ += force * mass; break;
        case ForceMode::Impulse: impulse_ += force; break;
        case ForceMode::VelocityChange: velocityChange_ += force; break;
    }
    pushes_ = true;
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: torque_ += torque; break;
        case ForceMode::Impulse: torqueImpulse_ += torque; break;
        // An angular acceleration over one step is a change of angular velocity of one step's worth.
        case ForceMode::Acceleration:
            // With a step of 0.02 s, 90 adds 90 * 0.01745 * 0.02, about 0.0314 radians per second.
            angularVelocityChange_ += torque * (Mathf::Deg2Rad * Time::fixedDeltaTime());
            break;
        case ForceMode::VelocityChange: angularVelocityChange_ += torque * Mathf::Deg2Rad; break;
    }
    pushes_ = true;
}

Vector3 RigidBody::position() const {
    if (Built(state_)) return PhysicsWorld::Get().BodyObjectPose(*state_).position;
    return transform().position();
}

Quaternion RigidBody::rotation() const {
    if (Built(state_)) return PhysicsWorld::Get().BodyObjectPose(*state_).rotation;
    return transform().rotation();
}

void RigidBody::SetPosition(Vector3 p) {
    // Teleport takes a whole pose, so the current rotation is passed along to change the position
    // alone.
    if (state_) PhysicsWorld::Get().Teleport(*state_, p, rotation());
    else transform().SetPosition(p);
}

void RigidBody::SetRotation(Quaternion q) {
    if (state_) PhysicsWorld::Get().Teleport(*state_, position(), q);
    else transform().SetRotation(q);
}

void RigidBody::PlaceAsleep(Vector3 p, Quaternion q) {
    if (!state_) {
        transform().SetPosition(p);
        transform().SetRotation(q);
        return;
    }
    PhysicsWorld::Get().Teleport(*state_, p, q, !IsSleeping());
}

void RigidBody::MovePosition(Vector3 p) {
    // A moved transform is what a kinematic body follows during the step.
    if (isKinematic) transform().SetPosition(p);
    else SetPosition(p);
}

void RigidBody::MoveRotation(Quaternion q) {
    if (isKinematic) transform().SetRotation(q);
    else SetRotation(q);
}

Vector3 RigidBody::worldCenterOfMass() const {
    if (btRigidBody* b = Built(state_)) return FromBt(b->getCenterOfMassPosition());
    // Without a present body the object's origin stands in for the centre of mass.
    return transform().position();
}

bool RigidBody::IsSleeping() const {
    btRigidBody* b = Built(state_);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
    btRigidBody* b = Built(state_);
    if (!b) return;
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // A kinematic body never sleeps by itself; asked to, it stays put and untested until moved or woken.
    if (state_->kinematic) b->forceActivationState(ISLAND_SLEEPING);
    else b->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    btRigidBody* b = Built(state_);
    if (!b) return;
    if (state_->kinematic) b->forceActivationState(DISABLE_DEACTIVATION);
    else b->activate(true);
}

}  // namespace Engine
