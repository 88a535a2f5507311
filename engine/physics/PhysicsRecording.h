#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {

// The physics world as it stood at each fixed step of a stretch of play, and where its bodies were after
// the step: enough to build a bare world and step it alone (PhysicsReplay). Written by PhysicsRecorder.
struct PhysicsRecording {
    // A placement as Bullet holds it: a rotation matrix (rows) and an origin, kept bit for bit.
    struct Placement {
        std::array<float, 9> basis{1, 0, 0, 0, 1, 0, 0, 0, 1};
        Vector3 origin;
        bool operator==(const Placement&) const = default;
    };

    enum class ShapeKind { Empty, Box, Sphere, CapsuleX, CapsuleY, CapsuleZ, Compound };
    // One shape; a compound's children follow it, each placed in the compound's frame.
    struct ShapePart {
        ShapeKind kind = ShapeKind::Empty;
        Vector3 dims;  // box: half extents with the margin; sphere: (radius); capsule: (radius, half height)
        float margin = 0;
        int children = 0;  // compound
        Placement placement;
        bool operator==(const ShapePart&) const = default;
    };

    // A collision object's make-up. A new one is written when any of it changes; `id` stays the same while
    // the object stays in the world, and is new each time an object joins it.
    struct ObjectMakeUp {
        uint64_t id = 0;
        int shape = 0;  // index into shapes
        bool rigid = false;
        int group = 1, mask = -1, collisionFlags = 0;
        float friction = 0, restitution = 0, rollingFriction = 0, spinningFriction = 0;
        // Rigid bodies only.
        float inverseMass = 0;
        Vector3 inverseInertia, gravity, linearFactor{1, 1, 1}, angularFactor{1, 1, 1};
        float linearDamping = 0, angularDamping = 0, linearSleep = 0, angularSleep = 0;
        float ccdThreshold = 0, ccdRadius = 0;
        int bodyFlags = 0;
        // What the pair filter reads: the body it belongs to (0: none; the same owner never pairs with
        // itself), whether that body is dynamic, its layer and whether it is a trigger.
        uint64_t owner = 0;
        bool ownerDynamic = false;
        int layer = 0;
        bool trigger = false;
        bool operator==(const ObjectMakeUp&) const = default;
    };

    // An object at the start of a step: as the game left it (rigid bodies: velocities, pending forces,
    // activation; the rest: their placement).
    struct ObjectState {
        int makeUp = 0;
        Placement placement, interpolation;
        Vector3 velocity, angularVelocity, interpolationVelocity, interpolationAngularVelocity;
        Vector3 force, torque;
        int activation = 0;
        float deactivationTime = 0;
    };

    // One degree of freedom of a joint (x, y, z, then the turns about them): limits, stops, motor, spring.
    struct JointAxis {
        float low = 0, high = 0, bounce = 0, stopErp = 0, stopCfm = 0, motorErp = 0, motorCfm = 0;
        bool motor = false, servo = false, spring = false, stiffnessLimited = false, dampingLimited = false;
        float targetVelocity = 0, maxMotorForce = 0, servoTarget = 0, stiffness = 0, damping = 0, equilibrium = 0;
        bool operator==(const JointAxis&) const = default;
    };

    // A six-degree-of-freedom spring joint between two objects (a = 0: the world).
    struct JointMakeUp {
        uint64_t a = 0, b = 0;
        Placement frameA, frameB;
        int rotateOrder = 0, flags = 0;
        bool disableCollision = false, enabled = true;
        float breakingThreshold = 0;
        std::array<JointAxis, 6> axes{};
        bool operator==(const JointMakeUp&) const = default;
    };

    struct Step {
        int64_t frame = 0;  // Time::frameCount() of the frame the step ran in
        float dt = 0;
        Vector3 gravity;
        int layerMatrix = 0;  // index into layerMatrices
        // Ranges of states (and of after, which runs beside states) and of joints.
        size_t firstState = 0, states = 0, firstJoint = 0, joints = 0;
    };

    std::vector<std::vector<ShapePart>> shapes;
    std::vector<ObjectMakeUp> makeUps;
    std::vector<JointMakeUp> jointMakeUps;
    // For each layer, the layers it does not collide with (a bit each).
    std::vector<std::array<uint32_t, 32>> layerMatrices;
    std::vector<Step> steps;
    std::vector<ObjectState> states;
    // Each object's placement just after the step's simulation, before anything else moved it.
    std::vector<Placement> after;
    std::vector<int> joints;  // indices into jointMakeUps
    // Collision shapes and joints of a kind a replay cannot rebuild (stood in for by empty shapes, left out).
    int unsupported = 0;
};

}  // namespace Engine
