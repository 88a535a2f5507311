#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {

class RigidBody;
struct JointState;

// How a joint lets one degree of freedom move.
enum class ConfigurableJointMotion { Locked, Limited, Free };
// PositionAndRotation: after each step a joint stretched by more than projectionDistance, or turned past
// its limits by more than projectionAngle, has its body put back within those bounds.
enum class JointProjectionMode { None, PositionAndRotation };

// A limit of a joint: degrees for angular limits, world units for the linear one.
struct SoftJointLimit {
    float limit = 0;
};

// Joins the RigidBody of its object to connectedBody (or to the world when none) at anchor. The joint's
// axes are axis (x), secondaryAxis (y) and their cross product (z), in the object's local space; the pose
// the two bodies have when the joint first enters the world is its rest pose (angles 0). X turns between
// lowAngularXLimit and highAngularXLimit; y and z within plus or minus their limits (keep angularYLimit
// under 90). Changes to the fields take effect at the next fixed step; the rest pose is kept unless anchor,
// axes or the connected body change.
class ConfigurableJoint final : public Behaviour {
public:
    ~ConfigurableJoint() override;

    Ref<RigidBody> connectedBody;
    // Local to this object, before scale.
    Vector3 anchor;
    Vector3 axis = Vector3::right();
    Vector3 secondaryAxis = Vector3::up();
    // When true connectedAnchor is worked out from the rest pose; otherwise it is the anchor's place in the
    // connected body's local space (or in the world).
    bool autoConfigureConnectedAnchor = true;
    Vector3 connectedAnchor;

    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit;
    SoftJointLimit lowAngularXLimit;
    SoftJointLimit highAngularXLimit;
    SoftJointLimit angularYLimit;
    SoftJointLimit angularZLimit;

    JointProjectionMode projectionMode = JointProjectionMode::None;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;
    // Whether the two joined bodies collide with each other.
    bool enableCollision = false;

    void Awake() override;

private:
    friend class PhysicsWorld;
    JointState* state_ = nullptr;  // owned by the physics world while registered
};

}  // namespace Engine
