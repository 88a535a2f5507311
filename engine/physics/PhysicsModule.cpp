/*
 * Connects the physics world to the rest of the engine in two independent ways. Install hangs the
 * simulation step and the world's reset on the frame loop, while RegisterTypes describes the
 * components, records and enumerations to the type registry under fixed names. The lambdas fetch
 * the world through PhysicsWorld::Get when they run, so no pointer to it is held here.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

// The static flag lets the hooks in once per process. Nothing clears it, not even a reset, so a
// second call can never make the world step twice in one fixed step.
void PhysicsModule::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The step length is read inside the lambda, at each step, so a changed fixedDeltaTime counts
    // from the next step on; reading it outside would freeze the value found at installation.
    FrameLoop::AddHook(FramePhase::FixedStep, HookOrder::PhysicsStep, [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime()); });
    FrameLoop::AddResetHook([] { PhysicsWorld::Get().Reset(); });
}

// Enumerations and records come first, then the components whose fields have those types. The
// quoted names are separate from the C++ identifiers: renaming a member leaves its registered name
// as it was, and a new field stays unknown to the registry until it gets a line here.
void PhysicsModule::RegisterTypes(TypeRegistry& r) {
    r.AddEnum<ForceMode>("Engine::ForceMode", {{"Force", ForceMode::Force},
                                               {"Acceleration", ForceMode::Acceleration},
                                               {"Impulse", ForceMode::Impulse},
                                               {"VelocityChange", ForceMode::VelocityChange}});
    r.AddEnum<ConfigurableJointMotion>("Engine::ConfigurableJointMotion",
                                       {{"Locked", ConfigurableJointMotion::Locked},
                                        {"Limited", ConfigurableJointMotion::Limited},
                                        {"Free", ConfigurableJointMotion::Free}});
    r.AddEnum<JointProjectionMode>("Engine::JointProjectionMode",
                                   {{"None", JointProjectionMode::None},
                                    {"PositionAndRotation", JointProjectionMode::PositionAndRotation}});
    r.AddRecord<SoftJointLimit>("Engine::SoftJointLimit").Field("limit", &SoftJointLimit::limit);

    // The two velocities are properties, not fields: they are read and written through the body's
    // own functions, so a write by name takes the same path as a call to SetVelocity.
    r.Add<RigidBody, Behaviour>("Engine::RigidBody")
        .Field("mass", &RigidBody::mass)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Field("drag", &RigidBody::drag)
        .Field("angularDrag", &RigidBody::angularDrag)
        .Property("velocity", &RigidBody::velocity, &RigidBody::SetVelocity)
        .Property("angularVelocity", &RigidBody::angularVelocity, &RigidBody::SetAngularVelocity)
        .Method("WakeUp", &RigidBody::WakeUp)
        .Method("Sleep", &RigidBody::Sleep);

    // Registered ahead of the three shapes that name it as their base, so isTrigger and center are
    // described once here and not again for each shape.
    r.Add<Collider, Behaviour>("Engine::Collider")
        .Abstract()
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center);
    r.Add<BoxCollider, Collider>("Engine::BoxCollider").Field("size", &BoxCollider::size);
    r.Add<SphereCollider, Collider>("Engine::SphereCollider").Field("radius", &SphereCollider::radius);
    // direction goes in as a plain integer, not as an enumeration, so by name it is set with 0, 1
    // or 2.
    r.Add<CapsuleCollider, Collider>("Engine::CapsuleCollider")
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);

    r.Add<ConfigurableJoint, Behaviour>("Engine::ConfigurableJoint")
        .Field("connectedBody", &ConfigurableJoint::connectedBody)
        .Field("anchor", &ConfigurableJoint::anchor)
        .Field("axis", &ConfigurableJoint::axis)
        .Field("secondaryAxis", &ConfigurableJoint::secondaryAxis)
        .Field("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor)
        .Field("connectedAnchor", &ConfigurableJoint::connectedAnchor)
        .Field("xMotion", &ConfigurableJoint::xMotion)
        .Field("yMotion", &ConfigurableJoint::yMotion)
        .Field("zMotion", &ConfigurableJoint::zMotion)
        .Field("angularXMotion", &ConfigurableJoint::angularXMotion)
        .Field("angularYMotion", &ConfigurableJoint::angularYMotion)
        .Field("angularZMotion", &ConfigurableJoint::angularZMotion)
        .Field("linearLimit", &ConfigurableJoint::linearLimit)
        .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
        .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
        .Field("angularYLimit", &ConfigurableJoint::angularYLimit)
        .Field("angularZLimit", &ConfigurableJoint::angularZLimit)
        .Field("projectionMode", &ConfigurableJoint::projectionMode)
        .Field("projectionDistance", &ConfigurableJoint::projectionDistance)
        .Field("projectionAngle", &ConfigurableJoint::projectionAngle)
        .Field("enableCollision", &ConfigurableJoint::enableCollision);
}

}  // namespace Engine
