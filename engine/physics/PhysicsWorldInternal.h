#pragma once
// Engine internal: the Bullet world behind RigidBody, the colliders, ConfigurableJoint and Physics.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"

namespace Engine {

class Collider;
class ConfigurableJoint;
class RigidBody;
class Transform;
struct BodyState;
struct ColliderState;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A world placement: position and rotation, with the lossy scale beside it.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    bool SamePlace(const Pose& o) const { return position == o.position && rotation == o.rotation; }
    btTransform ToBt() const { return btTransform(Engine::ToBt(rotation), Engine::ToBt(position)); }
};

// One walk from the root: the same arithmetic every time, so a pose written and read back compares equal.
Pose WorldPose(const Transform& t);
// Moves t to a world position and rotation (its scale kept) and returns its pose as WorldPose reads it.
Pose PlaceTransform(Transform& t, Vector3 position, Quaternion rotation);

// What a Bullet collision object stands for (its user pointer).
struct ObjectTag {
    BodyState* body = nullptr;          // a body, or the body a trigger moves with
    ColliderState* collider = nullptr;  // set for colliders with an object of their own (static, triggers)
    int layer = 0;
    bool trigger = false;
};

// The shape parameters a collider was built with.
struct ShapeDesc {
    int kind = -1;
    Vector3 center, dims;  // box: size; sphere: (radius); capsule: (radius, height, direction)
    Vector3 scale = Vector3::one();
    bool operator==(const ShapeDesc&) const = default;
};

struct ColliderState {
    Collider* owner = nullptr;
    bool present = false;  // active and enabled at the last sync
    bool trigger = false;  // isTrigger at the last membership pass
    BodyState* body = nullptr;
    // The ancestors between the collider's transform and its body's (or the root), nearest first; a
    // change means the hierarchy changed and membership is worked out again.
    std::vector<Transform*> chain;
    int layer = 0;
    ShapeDesc desc;
    // Static colliders and triggers have an object of their own.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    Pose pose;
    // A solid collider of a body: where its shape sits in the body's object frame (unscaled).
    btTransform offset = btTransform::getIdentity();
};

struct BodyState {
    RigidBody* owner = nullptr;
    bool present = false;
    int depth = 0;
    int order = 0;  // registration order, to keep sorting stable
    size_t index = 0;  // place in the world's sorted list, at the last membership rebuild
    std::unique_ptr<btRigidBody> body;
    // The shapes the body is made of; owned here so that they outlive the body's use of them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCollisionShape> rootShape;  // the compound or the empty shape, when one is used
    std::vector<ColliderState*> members;           // solid colliders, in compound child order
    bool compound = false;
    btTransform comOffset = btTransform::getIdentity();  // object frame to body frame
    btVector3 inertia{1, 1, 1};
    float inertiaMass = 1;  // the mass inertia was worked out for
    ObjectTag tag;
    Pose pose;
    bool shapeDirty = true;
    int version = 0;  // changes with the frame of the Bullet body
    // Built with:
    float mass = 1, drag = 0, angularDrag = 0;
    bool kinematic = false, useGravity = true;
    Vector3 velocityBeforeStep;
};

// What fixes a joint's rest frames, which are found again when it changes: the connected body, the anchors
// and the axes.
struct JointRestDesc {
    uint64_t connected = 0;  // the connected body's key; 0: the world
    bool autoConfigureConnectedAnchor = true;
    Vector3 anchor, axis, secondaryAxis;
    Vector3 connectedAnchor;  // only when set by hand; zero while it is found
    bool operator==(const JointRestDesc&) const = default;
};

// The motions and limits a joint's constraint was built with; a change builds it again.
struct JointLimitsDesc {
    ConfigurableJointMotion xMotion{}, yMotion{}, zMotion{}, angularXMotion{}, angularYMotion{}, angularZMotion{};
    float linearLimit = 0, lowAngularXLimit = 0, highAngularXLimit = 0, angularYLimit = 0, angularZLimit = 0;
    bool enableCollision = false;
    bool operator==(const JointLimitsDesc&) const = default;
};

struct JointState {
    ConfigurableJoint* owner = nullptr;
    RigidBody* ownBody = nullptr;  // the RigidBody of the joint's object, found at the membership pass
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    BodyState* parent = nullptr;  // connected body, or nullptr for the world
    BodyState* child = nullptr;   // the joint's own body
    int parentVersion = -1, childVersion = -1;
    // Rest frames: in the child's object frame and in the parent's object frame (or the world).
    bool haveRest = false;
    btTransform restChild, restParent;
    JointRestDesc rest;      // what restChild and restParent were found for
    JointLimitsDesc limits;  // what the constraint was built with
    btTransform frameInParent, frameInChild;  // in Bullet body frames
    bool warnedNoBody = false;
};

// What the broadphase's pair filter weighs for one side of a pair.
struct PairSide {
    const void* body = nullptr;  // the body the object belongs to or moves with
    bool dynamicBody = false;
    int layer = 0;
    bool trigger = false;
};
// Whether two objects may meet, given for each layer the layers it ignores: the world's filter, and the
// filter of a replayed recording.
bool PairWanted(const PairSide& a, const PairSide& b, const std::array<uint32_t, 32>& ignore);
inline PairSide SideOf(const ObjectTag& t) {
    return {t.body, t.body && !t.body->kinematic, t.layer, t.trigger};
}

// Which of a joint's stops and motors have their own error reduction and mixing: Bullet keeps the flags
// protected, and a recording carries them over.
struct JointFlags : btGeneric6DofSpring2Constraint {
    static int& Of(btGeneric6DofSpring2Constraint& c) { return c.*(&JointFlags::m_flags); }
};

// While PhysicsRecorder records, the world's step calls these round the simulation.
bool RecordingSteps();
void RecordBeforeSimulation(btDiscreteDynamicsWorld& world, float dt, const std::array<uint32_t, 32>& ignore);
void RecordAfterSimulation(btDiscreteDynamicsWorld& world);

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    static ColliderState* State(const Collider& c);
    static BodyState* State(const RigidBody& b);

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(RigidBody& b);
    void Unregister(RigidBody& b);
    void Register(ConfigurableJoint& j);
    void Unregister(ConfigurableJoint& j);

    // One fixed step: sync, simulate, project joints, write back, report contacts.
    void Step(float dt);
    // Applies changes made since the last step; joints and pushes (forces) only for a step.
    void Sync(bool forStep);
    // Drops everything and starts a fresh Bullet world with default settings.
    void Reset();

    bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int mask, QueryTriggerInteraction q);
    // staticOnly: the objects of rigid bodies (and the triggers they move) are left out in the broadphase.
    int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, int mask,
                   QueryTriggerInteraction q, bool staticOnly = false);

    void SetGravity(Vector3 g);
    Vector3 gravity() const { return gravity_; }
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersIgnored(int a, int b) const;
    bool queriesHitTriggers = false;

    // Pair filter of the broadphase.
    bool ShouldPair(const ObjectTag& a, const ObjectTag& b) const;
    // The collider a contact or ray hit on a Bullet object stands for (childIndex for compounds).
    Collider* ColliderOf(const btCollisionObject* o, int childIndex) const;

    // RigidBody's immediate calls.
    // wake false leaves a sleeping body asleep where it is put.
    void Teleport(BodyState& b, Vector3 position, Quaternion rotation, bool wake = true);
    Pose BodyObjectPose(const BodyState& b) const;

    btDiscreteDynamicsWorld& world() { return *world_; }

private:
    PhysicsWorld();
    void CreateWorld();
    void DestroyWorld();
    void RebuildMembership();
    // p: the body's transform's world pose now.
    void SyncBody(BodyState& b, const Pose& p);
    void SyncCollider(ColliderState& c);
    // Whether a query's sync would find nothing to do: no transform changed since the last sync and every
    // body and collider is as Bullet has it.
    bool InSync() const;
    void RebuildBody(BodyState& b);
    void ApplyFlags(BodyState& b, bool readd);
    void DestroyBody(BodyState& b);
    void AddStandalone(ColliderState& c);
    void RemoveStandalone(ColliderState& c);
    void SyncJoint(JointState& j);
    void DestroyConstraint(JointState& j);
    void DropJointsOf(BodyState& b);
    void ProjectJoints();
    void WriteBack();
    void ReportContacts();
    void ReaddAll();

    Vector3 gravity_{0, -9.81f, 0};
    std::array<uint32_t, 32> ignore_{};
    bool filterDirty_ = false;
    bool membershipDirty_ = true;
    uint64_t syncedTransforms_ = UINT64_MAX;  // Transform::changeCount() at the end of the last sync
    int nextOrder_ = 0;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<std::unique_ptr<BodyState>> bodies_;  // parents before children once sorted
    std::vector<std::unique_ptr<JointState>> joints_;
    // Working lists of RebuildMembership and RebuildBody, kept for their capacity.
    std::vector<ColliderState*> membersScratch_;
    std::vector<size_t> memberOwnerScratch_, memberStartScratch_;
    std::vector<float> volumesScratch_;
    std::vector<btScalar> massesScratch_;

    // Collider pairs touching after the last step, sorted; the next list is built beside it.
    struct PairKey {
        uint64_t a, b;
        auto operator<=>(const PairKey&) const = default;
    };
    std::vector<PairKey> touching_, touchingNext_;
    struct Contact {
        Ref<Collider> a, b;
        Ref<RigidBody> bodyA, bodyB;
        bool trigger;
        Vector3 velocityA, velocityB;
        int count;
        Vector3 point[Collision::maxContacts];
        Vector3 normalOnB[Collision::maxContacts];
        float separation[Collision::maxContacts];
    };
    std::vector<Contact> contacts_;
};

}  // namespace Engine
