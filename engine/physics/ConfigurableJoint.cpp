/*
 * Enters a joint into the physics world on Awake and takes it out on destruction.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/PhysicsWorldInternal.h"

namespace Engine {

ConfigurableJoint::~ConfigurableJoint() { PhysicsWorld::Get().Unregister(*this); }

void ConfigurableJoint::Awake() { PhysicsWorld::Get().Register(*this); }

}  // namespace Engine
