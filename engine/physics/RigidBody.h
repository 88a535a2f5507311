#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/ForceMode.h"

namespace Engine {

struct BodyState;

// Puts its object under the physics simulation, with the colliders of the object and of its descendants
// that have no nearer body. Each fixed step the object's transform and the body stay in step: a transform
// moved by code moves the body (a dynamic body jumps there; a kinematic one travels there during the step,
// pushing dynamic bodies on its way), and after the step a dynamic body writes its pose to the transform.
// Fields are read at each fixed step: switching isKinematic, mass or gravity takes effect then. The body is
// in the world while its object is active (the enabled flag does not matter).
class RigidBody final : public Behaviour {
public:
    RigidBody() { SkipFramePasses(); }
    ~RigidBody() override;
    // The physics world moves bodies; nothing runs in the frame's passes.
    void Update() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}

    // Kilograms; at least 1e-4.
    float mass = 1.0f;
    bool useGravity = true;
    // Moved only by its transform (or SetPosition / MovePosition); pushes others, nothing pushes it.
    bool isKinematic = false;
    // Per second: how fast linear and angular velocity die away by themselves.
    float drag = 0.0f;
    float angularDrag = 0.05f;

    // World units per second.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    // Degrees per second about the world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 degreesPerSecond);
    // Applied at the next fixed step (see ForceMode), after a kinematic switch of the same frame.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Degrees per second for VelocityChange and Acceleration; newton metres otherwise.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A force, torque or velocity change waits for the next step.
    bool pushPending() const { return pushes_; }

    // The pose of the body's object.
    Vector3 position() const;
    Quaternion rotation() const;
    // Puts body and object there now, without velocity (a teleport).
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    // A sleeping body is put there and stays asleep (a resting puppet's limbs follow their animation so); an
    // awake one is teleported, as SetPosition does.
    void PlaceAsleep(Vector3 p, Quaternion q);
    // Kinematic: travels there during the next step (with the velocity that takes). Dynamic: as SetPosition.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);
    // The centre of mass in world space.
    Vector3 worldCenterOfMass() const;

    // A body at rest for a while sleeps until something touches or moves it. Sleep puts a kinematic body to
    // sleep too, until it is moved or woken.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void Awake() override;

private:
    friend class PhysicsWorld;
    BodyState* state_ = nullptr;  // owned by the physics world while registered
    // Waiting for the next step (angular values in radians).
    Vector3 force_, torque_, impulse_, torqueImpulse_, velocityChange_, angularVelocityChange_;
    bool pushes_ = false;  // one of the above is set
    // Set while the body is not in the world yet.
    Vector3 velocity_, angularVelocity_;
};

}  // namespace Engine
