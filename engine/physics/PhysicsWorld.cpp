#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/BehaviourRunner.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

namespace {

// A pair starts touching within this distance; it stops when Bullet drops the contact (a little further).
constexpr float contactOffset = 0.01f;
// Rays of unlimited length stop here: far beyond any level, and short enough for float precision.
constexpr float longestRay = 10000.0f;
// Bullet's own thresholds (0.8, 1.0) freeze slow bodies too early.
constexpr float linearSleep = 0.1f, angularSleep = 0.15f;
constexpr float defaultFriction = 0.6f;

uint64_t KeyOf(const Object& o) {
    ObjectId id = o.id();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// Layers outside 0..31 are in no mask.
bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vector3 SafeDivide(Vector3 a, Vector3 b) {
    auto d = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

// Drag divides the velocity by 1 + drag * dt at each fixed step; Bullet damps by v *= (1 - d)^dt, so d is
// the damping that takes away the same share per step.
float Damping(float drag) {
    if (drag <= 0) return 0;
    const float dt = Time::fixedDeltaTime();
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

struct PairFilter final : btOverlapFilterCallback {
    const PhysicsWorld* world;
    explicit PairFilter(const PhysicsWorld* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        auto* t0 = static_cast<const ObjectTag*>(o0->getUserPointer());
        auto* t1 = static_cast<const ObjectTag*>(o1->getUserPointer());
        return t0 && t1 && world->ShouldPair(*t0, *t1);
    }
};

ShapeDesc DescribeShape(const Collider& c, Vector3 scale) {
    ShapeDesc s;
    s.kind = static_cast<int>(c.shape());
    s.center = c.center;
    s.scale = scale;
    switch (c.shape()) {
        case Collider::Shape::Box: s.dims = static_cast<const BoxCollider&>(c).size; break;
        case Collider::Shape::Sphere: s.dims = {static_cast<const SphereCollider&>(c).radius, 0, 0}; break;
        case Collider::Shape::Capsule: {
            auto& k = static_cast<const CapsuleCollider&>(c);
            s.dims = {k.radius, k.height, static_cast<float>(k.direction)};
            break;
        }
    }
    return s;
}

constexpr float tinyShape = 1e-4f;

Vector3 BoxHalf(const ShapeDesc& s) {
    Vector3 half = Abs(Vector3::Scale(s.dims, Abs(s.scale))) * 0.5f;
    return Vector3::Max(half, {tinyShape, tinyShape, tinyShape});
}

// The margin lies inside the box; keep it small against thin boxes.
float BoxMargin(Vector3 half) { return std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})); }

float SphereRadius(const ShapeDesc& s) {
    Vector3 scale = Abs(s.scale);
    return std::max(std::fabs(s.dims.x) * std::max({scale.x, scale.y, scale.z}), tinyShape);
}

struct CapsuleSize {
    int dir = 1;
    float radius = 0, cylinder = 0;
};

CapsuleSize CapsuleOf(const ShapeDesc& s) {
    Vector3 scale = Abs(s.scale);
    CapsuleSize c;
    c.dir = static_cast<int>(s.dims.z);
    if (c.dir < 0 || c.dir > 2) c.dir = 1;
    float radial = std::max(scale[(c.dir + 1) % 3], scale[(c.dir + 2) % 3]);
    c.radius = std::max(std::fabs(s.dims.x) * radial, tinyShape);
    c.cylinder = std::max(std::fabs(s.dims.y) * scale[c.dir], 2 * c.radius) - 2 * c.radius;
    return c;
}

// The Bullet shape a description stands for, and its volume (for sharing a body's mass among its colliders).
std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& s, float& volume) {
    switch (static_cast<Collider::Shape>(s.kind)) {
        case Collider::Shape::Box: {
            Vector3 half = BoxHalf(s);
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(BoxMargin(half));
            volume = 8 * half.x * half.y * half.z;
            return box;
        }
        case Collider::Shape::Sphere: {
            float r = SphereRadius(s);
            volume = 4.18879f * r * r * r;
            return std::make_unique<btSphereShape>(r);
        }
        case Collider::Shape::Capsule: {
            CapsuleSize c = CapsuleOf(s);
            float r = c.radius;
            volume = 3.14159265f * r * r * c.cylinder + 4.18879f * r * r * r;
            if (c.dir == 0) return std::make_unique<btCapsuleShapeX>(r, c.cylinder);
            if (c.dir == 2) return std::make_unique<btCapsuleShapeZ>(r, c.cylinder);
            return std::make_unique<btCapsuleShape>(r, c.cylinder);
        }
    }
    volume = 0;
    return std::make_unique<btEmptyShape>();
}

// Gives a shape BuildShape made for `was` the size `now` asks for, when both are of the same kind (and a
// capsule keeps its axis), and says whether it could: a collider that grows or shrinks (a pickup's shrink
// when collected) then needs no new shape and no new collision object, and allocates nothing.
bool ResizeShape(btCollisionShape& shape, const ShapeDesc& was, const ShapeDesc& now) {
    if (was.kind != now.kind) return false;
    switch (static_cast<Collider::Shape>(now.kind)) {
        case Collider::Shape::Box: {
            Vector3 half = BoxHalf(now);
            btBoxShape fresh(ToBt(half));
            fresh.setMargin(BoxMargin(half));
            static_cast<btBoxShape&>(shape) = fresh;
            return true;
        }
        case Collider::Shape::Sphere:
            static_cast<btSphereShape&>(shape) = btSphereShape(SphereRadius(now));
            return true;
        case Collider::Shape::Capsule: {
            CapsuleSize c = CapsuleOf(now);
            if (c.dir != CapsuleOf(was).dir) return false;
            if (c.dir == 0) static_cast<btCapsuleShapeX&>(shape) = btCapsuleShapeX(c.radius, c.cylinder);
            else if (c.dir == 2) static_cast<btCapsuleShapeZ&>(shape) = btCapsuleShapeZ(c.radius, c.cylinder);
            else static_cast<btCapsuleShape&>(shape) = btCapsuleShape(c.radius, c.cylinder);
            return true;
        }
    }
    return false;
}

btTransform CenterOffset(const ShapeDesc& s) {
    return btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(s.center, s.scale)));
}

BodyState* BodyOn(const SceneObject& o) {
    for (auto& c : o.components())
        if (auto* rb = dynamic_cast<RigidBody*>(c.get())) {
            BodyState* s = PhysicsWorld::State(*rb);
            if (s && s->present) return s;
        }
    return nullptr;
}

// Walks up from a collider to the body it belongs to, noting the ancestors passed on the way.
BodyState* FindBody(Collider& c, std::vector<Transform*>& chain) {
    chain.clear();
    if (BodyState* b = BodyOn(c.sceneObject())) return b;
    for (Transform* t = c.transform().parent(); t; t = t->parent()) {
        if (BodyState* b = BodyOn(t->sceneObject())) return b;
        chain.push_back(t);
    }
    return nullptr;
}

bool ChainIntact(const ColliderState& c) {
    Collider& col = *c.owner;
    if (c.body && &c.body->owner->sceneObject() == &col.sceneObject()) return true;
    Transform* t = col.transform().parent();
    for (Transform* link : c.chain) {
        if (t != link) return false;
        t = t->parent();
    }
    return c.body ? t == &c.body->owner->transform() : t == nullptr;
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Where a solid collider's shape sits in its body's object frame (unscaled), and the scale it is built with.
// Worked out from the local transforms in between, so that it stays the same bit for bit while the body moves.
btTransform MemberOffset(const ColliderState& c, const BodyState& b, Vector3& scale) {
    const Collider& col = *c.owner;
    const Transform* bodyTransform = &b.owner->transform();
    Vector3 point = col.center;
    Quaternion rotation = Quaternion::identity();
    Vector3 s = Vector3::one();
    for (const Transform* t = &col.transform(); t && t != bodyTransform; t = t->parent()) {
        point = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), point);
        rotation = t->localRotation() * rotation;
        s = Vector3::Scale(t->localScale(), s);
    }
    scale = Vector3::Scale(b.pose.scale, s);
    return btTransform(ToBt(rotation), ToBt(Vector3::Scale(b.pose.scale, point)));
}

void LimitRange(ConfigurableJointMotion m, float limit, float& lo, float& hi) {
    switch (m) {
        case ConfigurableJointMotion::Locked: lo = hi = 0; break;
        case ConfigurableJointMotion::Limited: lo = -std::fabs(limit); hi = std::fabs(limit); break;
        case ConfigurableJointMotion::Free: lo = 1; hi = -1; break;  // lower above upper: free
    }
}

// The angular range of each joint axis in radians (lo > hi: free).
void AngularRanges(const ConfigurableJoint& j, btVector3& lo, btVector3& hi) {
    float l = 0, h = 0;
    if (j.angularXMotion == ConfigurableJointMotion::Limited) {
        l = std::min(j.lowAngularXLimit.limit, j.highAngularXLimit.limit);
        h = std::max(j.lowAngularXLimit.limit, j.highAngularXLimit.limit);
    } else {
        LimitRange(j.angularXMotion, 0, l, h);
    }
    lo.setX(l * Mathf::Deg2Rad);
    hi.setX(h * Mathf::Deg2Rad);
    LimitRange(j.angularYMotion, j.angularYLimit.limit, l, h);
    lo.setY(l * Mathf::Deg2Rad);
    hi.setY(h * Mathf::Deg2Rad);
    LimitRange(j.angularZMotion, j.angularZLimit.limit, l, h);
    lo.setZ(l * Mathf::Deg2Rad);
    hi.setZ(h * Mathf::Deg2Rad);
}

template <typename Hook>
void DeliverTo(SceneObject* object, const char* name, Hook&& hook) {
    if (!object) return;
    Ref<SceneObject> keep(object);
    for (size_t i = 0; i < object->components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object->components()[i].get());
        if (b && b->isActiveAndEnabled()) BehaviourRunner::Guard(*b, name, [&] { hook(*b); });
        if (!keep) return;
    }
}

}  // namespace

// The pose of c from its parent's pose. Never inlined: every pose goes through these very instructions, so a
// pose written by PlaceTransform and read again by WorldPose compares equal bit for bit.
[[gnu::noinline]] static Pose Compose(const Pose& parent, const Transform& c) {
    Pose r;
    r.position = parent.position + parent.rotation * Vector3::Scale(parent.scale, c.localPosition());
    r.rotation = parent.rotation * c.localRotation();
    r.scale = Vector3::Scale(parent.scale, c.localScale());
    return r;
}

namespace {

void Keep(const Transform& t, const Pose& p) {
    Transform::WorldCache& kept = t.poseCache();
    static_assert(sizeof(Pose) <= sizeof kept.values);
    std::memcpy(kept.values, &p, sizeof p);
    kept.valid = true;
}

Pose Kept(const Transform& t) {
    Pose p;
    std::memcpy(&p, t.poseCache().values, sizeof p);
    return p;
}

}  // namespace

Pose WorldPose(const Transform& t) {
    // Each pose is kept on its transform until it or one above it changes, and is worked out from the kept
    // pose of the nearest transform above that has one: the same arithmetic as the walk from the root.
    if (t.poseCache().valid) return Kept(t);
    constexpr int maxDepth = 64;
    const Transform* chain[maxDepth];
    int n = 0;
    for (const Transform* p = &t; p; p = p->parent()) {
        if (n == maxDepth) return {t.position(), t.rotation(), t.lossyScale()};
        chain[n++] = p;
    }
    int from = 0;
    while (from < n && !chain[from]->poseCache().valid) ++from;
    Pose r;
    if (from == n) {
        const Transform* root = chain[--from];
        r = Pose{root->localPosition(), root->localRotation(), root->localScale()};
        Keep(*root, r);
    } else {
        r = Kept(*chain[from]);
    }
    for (int i = from - 1; i >= 0; --i) {
        r = Compose(r, *chain[i]);
        Keep(*chain[i], r);
    }
    return r;
}

// The world pose of a transform through its parent's, which is kept for the next transform of the same
// parent (the bodies of one ragdoll are siblings, synced one after another): the very arithmetic of
// WorldPose, so the result is the same to the bit.
namespace {
struct ParentPose {
    const Transform* parent = nullptr;
    Pose pose;
    Pose Of(const Transform& t, int depth) {
        const Transform* p = t.parent();
        if (!p || depth >= 63) return WorldPose(t);
        if (p != parent) {
            parent = p;
            pose = WorldPose(*p);
        }
        return Compose(pose, t);
    }
};
}  // namespace

Pose PlaceTransform(Transform& t, Vector3 position, Quaternion rotation) {
    Transform* parent = t.parent();
    if (!parent) {
        t.SetLocalRotation(rotation);
        t.SetLocalPosition(position);
        return WorldPose(t);
    }
    Pose p = WorldPose(*parent);
    Quaternion inv = Quaternion::Inverse(p.rotation);
    t.SetLocalRotation(inv * rotation);
    t.SetLocalPosition(SafeDivide(inv * (position - p.position), p.scale));
    // As WorldPose(t) would read it (a chain deeper than WorldPose walks takes the long way).
    return Depth(t) < 63 ? Compose(p, t) : WorldPose(t);
}

// ---------------------------------------------------------------------------------------------------------
// World

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components may outlive static destruction order at exit.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

ColliderState* PhysicsWorld::State(const Collider& c) { return c.state_; }
BodyState* PhysicsWorld::State(const RigidBody& b) { return b.state_; }

namespace {
constexpr int PoolSize = 1024;

// Room for what one step's solving meets in the busiest level, so that a step allocates nothing; Bullet's
// arrays keep what room they reach (they grow past this if a scene needs more). The bots' levels peak at 76
// solver bodies, 128 contact and 128 friction rows and 630 joint rows; Bullet clears what it allocates, so
// room nobody uses costs at every start.
constexpr int SolverBodies = 256, ContactRows = 512, JointRows = 2048;

// The solver's working pools, with room made when the world is.
class RoomySolver final : public btSequentialImpulseConstraintSolver {
public:
    RoomySolver() {
        m_tmpSolverBodyPool.reserve(SolverBodies);
        m_tmpSolverContactConstraintPool.reserve(ContactRows);
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * ContactRows);
        // No collider has rolling or spinning friction, so its rows never come.
        m_tmpSolverNonContactConstraintPool.reserve(JointRows);
        m_orderTmpConstraintPool.reserve(ContactRows);
        m_orderNonContactConstraintPool.reserve(JointRows);
        m_orderFrictionConstraintPool.reserve(2 * ContactRows);
        m_tmpConstraintSizesPool.reserve(JointRows);
    }
};

// The dispatcher's list of live contact manifolds, with room made up front.
class RoomyDispatcher final : public btCollisionDispatcher {
public:
    explicit RoomyDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        m_manifoldsPtr.reserve(PoolSize);
    }
};

// Bullet empties its list of swept (predictive) contacts at every step by freeing it, so that a step with a
// fast body allocates it again; this one releases the same contacts and keeps the list's room.
class KeepingWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void Prepare() { m_predictiveManifolds.reserve(256); }

protected:
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_predictiveManifolds.size(); i++) m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
        m_predictiveManifolds.resizeNoInitialize(0);
        if (m_nonStaticRigidBodies.size() > 0)
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
    }
};
}  // namespace

PhysicsWorld::PhysicsWorld() {
    touching_.reserve(256);
    touchingNext_.reserve(256);
    contacts_.reserve(64);
    CreateWorld();
}

void PhysicsWorld::CreateWorld() {
    // Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms, cleared when made
    // (9 M instructions and 9 MB at every start); the busiest level meets under 500 of each. Past the pools
    // Bullet allocates what more it needs, so bigger scenes still run.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = PoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = PoolSize;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<RoomyDispatcher>(config_.get());
    // Kinematic triggers meet static colliders on purpose; Bullet would print a warning about it.
    dispatcher_->setDispatcherFlags(dispatcher_->getDispatcherFlags() |
                                    btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<PairFilter>(this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<RoomySolver>();
    auto world = std::make_unique<KeepingWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world->Prepare();
    world_ = std::move(world);
    world_->setGravity(ToBt(gravity_));
    // Static objects move only when we move them, and we update their bounds then.
    world_->setForceUpdateAllAabbs(false);
}

void PhysicsWorld::DestroyWorld() {
    for (auto& j : joints_) DestroyConstraint(*j);
    for (auto& c : colliders_) RemoveStandalone(*c);
    for (auto& b : bodies_) DestroyBody(*b);
    world_.reset();
    solver_.reset();
    filter_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

void PhysicsWorld::Reset() {
    // Whatever is still registered outlived its scene; it is forgotten.
    DestroyWorld();
    for (auto& c : colliders_) c->owner->state_ = nullptr;
    for (auto& b : bodies_) b->owner->state_ = nullptr;
    for (auto& j : joints_) j->owner->state_ = nullptr;
    colliders_.clear();
    bodies_.clear();
    joints_.clear();
    touching_.clear();
    touchingNext_.clear();
    contacts_.clear();
    gravity_ = {0, -9.81f, 0};
    ignore_.fill(0);
    queriesHitTriggers = false;
    filterDirty_ = false;
    membershipDirty_ = true;
    nextOrder_ = 0;
    CreateWorld();
}

// ---------------------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Register(Collider& c) {
    if (c.state_) return;
    auto s = std::make_unique<ColliderState>();
    s->owner = &c;
    // Room for the objects between it and its body, found when it first joins one (in play for a woken limb).
    s->chain.reserve(16);
    c.state_ = s.get();
    colliders_.push_back(std::move(s));
    // The membership rebuild's lists grow with the world's, here (where a collider is added) and not in the
    // step that next rebuilds it.
    memberOwnerScratch_.reserve(colliders_.capacity());
    membersScratch_.reserve(colliders_.capacity());
    membershipDirty_ = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    ColliderState* s = c.state_;
    if (!s) return;
    RemoveStandalone(*s);
    if (s->body)
        for (auto& m : s->body->members)
            if (m == s) {
                m = nullptr;
                s->body->shapeDirty = true;
            }
    c.state_ = nullptr;
    std::erase_if(colliders_, [s](auto& p) { return p.get() == s; });
    membershipDirty_ = true;
}

void PhysicsWorld::Register(RigidBody& b) {
    if (b.state_) return;
    auto s = std::make_unique<BodyState>();
    s->owner = &b;
    s->order = nextOrder_++;
    // Room for a few colliders: a body whose colliders are switched on in play (a pickup made solid once
    // out of reach) gets its first shapes without allocating.
    s->members.reserve(4);
    s->shapes.reserve(4);
    b.state_ = s.get();
    bodies_.push_back(std::move(s));
    memberStartScratch_.reserve(bodies_.capacity() + 1);
    membershipDirty_ = true;
}

void PhysicsWorld::Unregister(RigidBody& b) {
    BodyState* s = b.state_;
    if (!s) return;
    DestroyBody(*s);
    for (auto& c : colliders_)
        if (c->body == s) {
            RemoveStandalone(*c);  // its tag names this body
            c->body = nullptr;
        }
    for (auto& j : joints_)
        if (j->ownBody == &b) j->ownBody = nullptr;
    b.state_ = nullptr;
    std::erase_if(bodies_, [s](auto& p) { return p.get() == s; });
    membershipDirty_ = true;
}

void PhysicsWorld::Register(ConfigurableJoint& j) {
    if (j.state_) return;
    auto s = std::make_unique<JointState>();
    s->owner = &j;
    j.state_ = s.get();
    joints_.push_back(std::move(s));
    membershipDirty_ = true;
}

void PhysicsWorld::Unregister(ConfigurableJoint& j) {
    JointState* s = j.state_;
    if (!s) return;
    DestroyConstraint(*s);
    j.state_ = nullptr;
    std::erase_if(joints_, [s](auto& p) { return p.get() == s; });
}

// ---------------------------------------------------------------------------------------------------------
// Sync

void PhysicsWorld::RebuildMembership() {
    membershipDirty_ = false;
    for (auto& b : bodies_) {
        RigidBody& rb = *b->owner;
        b->present = rb.attached() && rb.sceneObject().activeInHierarchy();
        if (!b->present && b->body) DestroyBody(*b);
        b->depth = b->present ? Depth(rb.transform()) : 0;
    }
    // Orders are unique, so this is the stable order without stable_sort's buffer.
    std::sort(bodies_.begin(), bodies_.end(), [](auto& a, auto& b) {
        return a->depth != b->depth ? a->depth < b->depth : a->order < b->order;
    });

    for (size_t i = 0; i < bodies_.size(); ++i) {
        bodies_[i]->tag.body = bodies_[i].get();
        bodies_[i]->index = i;
    }

    // Each body's solid colliders, in collider order, laid out body after body in one list (a counting
    // sort): the working lists are the world's, kept from rebuild to rebuild, so a rebuild in play (a
    // collider switched on or off, a body added) allocates nothing.
    std::vector<size_t>& ownerOf = memberOwnerScratch_;  // per collider: its body's index, or none
    std::vector<size_t>& start = memberStartScratch_;    // per body: where its members begin
    std::vector<ColliderState*>& flat = membersScratch_;
    const size_t none = bodies_.size();
    ownerOf.assign(colliders_.size(), none);
    start.assign(bodies_.size() + 1, 0);
    for (size_t k = 0; k < colliders_.size(); ++k) {
        ColliderState& c = *colliders_[k];
        Collider& col = *c.owner;
        bool present = col.isActiveAndEnabled();
        BodyState* body = present ? FindBody(col, c.chain) : nullptr;
        bool trigger = col.isTrigger;
        bool standalone = present && (!body || trigger);
        if (c.object && (!standalone || body != c.body || trigger != c.trigger)) RemoveStandalone(c);
        c.present = present;
        c.body = body;
        c.trigger = trigger;
        if (present && body && !trigger) {
            ownerOf[k] = body->index;
            ++start[body->index + 1];
        }
    }
    for (size_t i = 0; i < bodies_.size(); ++i) start[i + 1] += start[i];
    flat.resize(start[bodies_.size()]);
    for (size_t k = 0; k < colliders_.size(); ++k)
        if (ownerOf[k] != none) flat[start[ownerOf[k]]++] = colliders_[k].get();
    // start[i] is now where body i's members end.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyState& b = *bodies_[i];
        const auto first = flat.begin() + static_cast<std::ptrdiff_t>(i == 0 ? 0 : start[i - 1]);
        const auto last = flat.begin() + static_cast<std::ptrdiff_t>(start[i]);
        if (!std::equal(first, last, b.members.begin(), b.members.end())) {
            b.members.assign(first, last);
            b.shapeDirty = true;
        }
    }
    for (auto& j : joints_) j->ownBody = j->owner->attached() ? j->owner->GetComponent<RigidBody>() : nullptr;
}

void PhysicsWorld::Sync(bool forStep) {
    if (!membershipDirty_) {
        for (auto& b : bodies_) {
            RigidBody& rb = *b->owner;
            if (b->present != (rb.attached() && rb.sceneObject().activeInHierarchy())) {
                membershipDirty_ = true;
                break;
            }
        }
    }
    if (!membershipDirty_) {
        for (auto& c : colliders_) {
            Collider& col = *c->owner;
            bool present = col.isActiveAndEnabled();
            if (present != c->present || (present && (col.isTrigger != c->trigger || !ChainIntact(*c)))) {
                membershipDirty_ = true;
                break;
            }
        }
    }
    // Queries come many to a frame, mostly with nothing moved between them.
    if (!forStep && !membershipDirty_ && !filterDirty_ && InSync()) return;
    if (membershipDirty_) RebuildMembership();
    if (filterDirty_) ReaddAll();

    ParentPose parents;
    for (auto& b : bodies_)
        if (b->present) SyncBody(*b, parents.Of(b->owner->transform(), b->depth));
    for (auto& c : colliders_)
        if (c->present) SyncCollider(*c);
    for (auto& b : bodies_)
        if (b->present && b->shapeDirty) RebuildBody(*b);
    syncedTransforms_ = Transform::changeCount();
    // Joints matter to the step only; a query does not see them.
    if (!forStep) return;
    for (auto& j : joints_) SyncJoint(*j);
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (!b.body) continue;
        b.velocityBeforeStep = FromBt(b.body->getLinearVelocity());
        RigidBody& rb = *b.owner;
        if (!rb.pushes_) continue;
        if (!b.kinematic) {
            btRigidBody& body = *b.body;
            body.applyCentralForce(ToBt(rb.force_));
            body.applyTorque(ToBt(rb.torque_));
            body.applyCentralImpulse(ToBt(rb.impulse_));
            body.applyTorqueImpulse(ToBt(rb.torqueImpulse_));
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(rb.velocityChange_));
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(rb.angularVelocityChange_));
            body.activate(true);
        }
        rb.force_ = rb.torque_ = rb.impulse_ = rb.torqueImpulse_ = {};
        rb.velocityChange_ = rb.angularVelocityChange_ = {};
        rb.pushes_ = false;
    }
}

namespace {
bool FlagsChanged(const BodyState& b) {
    const RigidBody& rb = *b.owner;
    return std::max(rb.mass, 1e-4f) != b.mass || rb.isKinematic != b.kinematic || rb.useGravity != b.useGravity ||
           rb.drag != b.drag || rb.angularDrag != b.angularDrag || rb.sceneObject().layer != b.tag.layer;
}
}  // namespace

bool PhysicsWorld::InSync() const {
    // Poses, a body's scale and a member's offset in its body follow from transforms alone.
    if (Transform::changeCount() != syncedTransforms_) return false;
    for (auto& b : bodies_)
        if (b->present && (!b->body || b->shapeDirty || FlagsChanged(*b))) return false;
    for (auto& c : colliders_) {
        if (!c->present) continue;
        const Collider& col = *c->owner;
        if (col.sceneObject().layer != c->layer) return false;
        if ((!c->body || c->trigger) && !c->object) return false;
        // The description keeps the scale it was made at, which no transform has changed since.
        if (!(DescribeShape(col, c->desc.scale) == c->desc)) return false;
    }
    return true;
}

void PhysicsWorld::SyncBody(BodyState& b, const Pose& p) {
    if (!b.body) {
        b.pose = p;
        b.shapeDirty = true;
        return;
    }
    // A body without colliders of its own (a kinematic carrier of triggers) has an empty shape at any scale.
    if (!(p.scale == b.pose.scale) && !b.members.empty()) b.shapeDirty = true;
    if (FlagsChanged(b)) ApplyFlags(b, true);
    if (!p.SamePlace(b.pose)) {
        // Moved by code. A kinematic body travels there during the step (Bullet works out its velocity
        // from the move); a dynamic one jumps.
        btTransform t = p.ToBt() * b.comOffset;
        b.body->setWorldTransform(t);
        if (!b.kinematic) {
            b.body->setInterpolationWorldTransform(t);
            b.body->activate(true);
        } else if (b.body->getActivationState() == ISLAND_SLEEPING) {
            b.body->forceActivationState(DISABLE_DEACTIVATION);
        }
        world_->updateSingleAabb(b.body.get());
    }
    b.pose = p;
}

void PhysicsWorld::SyncCollider(ColliderState& c) {
    Collider& col = *c.owner;
    int layer = col.sceneObject().layer;
    if (c.body && !c.trigger) {
        BodyState& b = *c.body;
        c.layer = layer;  // rays read it
        if (b.shapeDirty) return;
        Vector3 scale;
        btTransform offset = MemberOffset(c, b, scale);
        if (!(offset == c.offset) || !(DescribeShape(col, scale) == c.desc)) b.shapeDirty = true;
        return;
    }
    Pose cp = WorldPose(col.transform());
    ShapeDesc desc = DescribeShape(col, cp.scale);
    if (c.object && !(desc == c.desc) && layer == c.layer && ResizeShape(*c.shape, c.desc, desc)) {
        c.desc = desc;
        c.pose = cp;
        c.object->setWorldTransform(cp.ToBt() * CenterOffset(desc));
        world_->updateSingleAabb(c.object.get());
        return;
    }
    if (!c.object || !(desc == c.desc)) {
        RemoveStandalone(c);
        c.desc = desc;
        c.layer = layer;
        c.pose = cp;
        float volume;
        c.shape = BuildShape(desc, volume);
        AddStandalone(c);
        return;
    }
    if (layer != c.layer) {
        c.layer = c.tag.layer = layer;
        world_->removeCollisionObject(c.object.get());
        world_->addCollisionObject(c.object.get(), 1, -1);
    }
    if (!cp.SamePlace(c.pose)) {
        c.object->setWorldTransform(cp.ToBt() * CenterOffset(c.desc));
        world_->updateSingleAabb(c.object.get());
    }
    c.pose = cp;
}

void PhysicsWorld::AddStandalone(ColliderState& c) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.shape.get());
    c.tag = ObjectTag{c.body, &c, c.layer, c.trigger};
    o->setUserPointer(&c.tag);
    int flags = c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // A trigger riding a body must keep testing while the body sleeps; a static object never needs to.
    o->forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o->setFriction(defaultFriction);
    o->setWorldTransform(c.pose.ToBt() * CenterOffset(c.desc));
    world_->addCollisionObject(o.get(), 1, -1);
    c.object = std::move(o);
}

void PhysicsWorld::RemoveStandalone(ColliderState& c) {
    if (c.object && world_) world_->removeCollisionObject(c.object.get());
    c.object.reset();
    c.shape.reset();
    c.desc = {};
}

void PhysicsWorld::RebuildBody(BodyState& b) {
    RigidBody& rb = *b.owner;
    btVector3 v = b.body ? b.body->getLinearVelocity() : ToBt(rb.velocity_);
    btVector3 w = b.body ? b.body->getAngularVelocity() : ToBt(rb.angularVelocity_);
    bool had = b.body != nullptr;
    if (had) world_->removeRigidBody(b.body.get());
    std::erase(b.members, nullptr);

    // Old shapes go only now, once Bullet no longer holds them.
    b.shapes.clear();
    b.rootShape.reset();
    b.compound = false;
    std::vector<float>& volumes = volumesScratch_;
    volumes.clear();
    for (ColliderState* c : b.members) {
        Vector3 scale;
        c->offset = MemberOffset(*c, b, scale);
        c->desc = DescribeShape(*c->owner, scale);
        c->layer = c->owner->sceneObject().layer;
        float volume;
        b.shapes.push_back(BuildShape(c->desc, volume));
        volumes.push_back(std::max(volume, 1e-9f));
    }

    float mass = std::max(rb.mass, 1e-4f);
    btCollisionShape* shape = nullptr;
    btVector3 inertia(0, 0, 0);
    if (b.members.size() == 1) {
        // One shape: the body's frame is the shape's, so no compound is needed.
        shape = b.shapes[0].get();
        b.comOffset = b.members[0]->offset;
        shape->calculateLocalInertia(mass, inertia);
    } else if (b.members.empty()) {
        b.rootShape = std::make_unique<btEmptyShape>();
        shape = b.rootShape.get();
        b.comOffset = btTransform::getIdentity();
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
    } else {
        float total = 0;
        for (float vol : volumes) total += vol;
        std::vector<btScalar>& masses = massesScratch_;
        masses.clear();
        btCompoundShape placed(false, static_cast<int>(b.members.size()));
        for (size_t i = 0; i < b.members.size(); ++i) {
            placed.addChildShape(b.members[i]->offset, b.shapes[i].get());
            masses.push_back(mass * volumes[i] / total);
        }
        btTransform principal;
        placed.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.members.size()));
        btTransform toBody = principal.inverse();
        for (size_t i = 0; i < b.members.size(); ++i)
            compound->addChildShape(toBody * b.members[i]->offset, b.shapes[i].get());
        b.comOffset = principal;
        b.compound = true;
        shape = compound.get();
        b.rootShape = std::move(compound);
    }
    b.inertia = inertia;
    b.inertiaMass = mass;

    if (!had) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = defaultFriction;
        info.m_linearSleepingThreshold = linearSleep;
        info.m_angularSleepingThreshold = angularSleep;
        b.body = std::make_unique<btRigidBody>(info);
        b.tag.body = &b;
        b.body->setUserPointer(&b.tag);
        b.kinematic = !rb.isKinematic;  // so that ApplyFlags sets every flag
    } else {
        b.body->setCollisionShape(shape);
    }
    // Continuous collision for a body that moves more than half its thinnest size in one step (a thrown
    // limb, a released enemy): Bullet sweeps a sphere inside the body along the step and stops it at the
    // first surface, so it cannot jump through a thin floor or wall between two steps.
    if (shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const float thinnest = std::max(std::min({half.x(), half.y(), half.z()}), 1e-3f);
        b.body->setCcdMotionThreshold(thinnest);
        b.body->setCcdSweptSphereRadius(0.8f * thinnest);
    }
    btTransform t = b.pose.ToBt() * b.comOffset;
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    ApplyFlags(b, false);
    world_->addRigidBody(b.body.get(), 1, -1);
    if (!b.kinematic) {
        b.body->setLinearVelocity(v);
        b.body->setAngularVelocity(w);
    }
    b.shapeDirty = false;
    ++b.version;
}

void PhysicsWorld::ApplyFlags(BodyState& b, bool inWorld) {
    RigidBody& rb = *b.owner;
    btRigidBody& body = *b.body;
    bool kinematic = rb.isKinematic;
    int layer = rb.sceneObject().layer;
    bool readd = inWorld && (kinematic != b.kinematic || layer != b.tag.layer);
    if (readd) world_->removeRigidBody(&body);
    bool switched = kinematic != b.kinematic;
    b.mass = std::max(rb.mass, 1e-4f);
    b.kinematic = kinematic;
    b.useGravity = rb.useGravity;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.tag.layer = layer;
    if (kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        if (switched) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.setInterpolationWorldTransform(body.getWorldTransform());
        }
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(b.mass, b.mass == b.inertiaMass ? b.inertia : b.inertia * (b.mass / b.inertiaMass));
        if (switched) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    body.setDamping(Damping(rb.drag), Damping(rb.angularDrag));
    if (rb.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    if (readd) world_->addRigidBody(&body, 1, -1);
}

void PhysicsWorld::DestroyBody(BodyState& b) {
    DropJointsOf(b);
    if (b.body && world_) world_->removeRigidBody(b.body.get());
    b.body.reset();
    b.shapes.clear();
    b.rootShape.reset();
    b.shapeDirty = true;
    ++b.version;
}

void PhysicsWorld::ReaddAll() {
    filterDirty_ = false;
    // Pairs are filtered when they form; re-adding every object filters them again.
    for (auto& b : bodies_)
        if (b->body) {
            world_->removeRigidBody(b->body.get());
            world_->addRigidBody(b->body.get(), 1, -1);
        }
    for (auto& c : colliders_)
        if (c->object) {
            world_->removeCollisionObject(c->object.get());
            world_->addCollisionObject(c->object.get(), 1, -1);
        }
}

// ---------------------------------------------------------------------------------------------------------
// Joints

void PhysicsWorld::DestroyConstraint(JointState& j) {
    if (j.constraint && world_) world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.parent = j.child = nullptr;
}

void PhysicsWorld::DropJointsOf(BodyState& b) {
    for (auto& j : joints_)
        if (j->parent == &b || j->child == &b) DestroyConstraint(*j);
}

namespace {

JointRestDesc RestDescOf(const ConfigurableJoint& cj, const RigidBody* connected) {
    JointRestDesc d;
    d.connected = connected ? KeyOf(*connected) : 0;
    d.autoConfigureConnectedAnchor = cj.autoConfigureConnectedAnchor;
    d.anchor = cj.anchor;
    d.axis = cj.axis;
    d.secondaryAxis = cj.secondaryAxis;
    if (!cj.autoConfigureConnectedAnchor) d.connectedAnchor = cj.connectedAnchor;
    return d;
}

JointLimitsDesc LimitsDescOf(const ConfigurableJoint& cj) {
    JointLimitsDesc d;
    d.xMotion = cj.xMotion;
    d.yMotion = cj.yMotion;
    d.zMotion = cj.zMotion;
    d.angularXMotion = cj.angularXMotion;
    d.angularYMotion = cj.angularYMotion;
    d.angularZMotion = cj.angularZMotion;
    d.linearLimit = cj.linearLimit.limit;
    d.lowAngularXLimit = cj.lowAngularXLimit.limit;
    d.highAngularXLimit = cj.highAngularXLimit.limit;
    d.angularYLimit = cj.angularYLimit.limit;
    d.angularZLimit = cj.angularZLimit.limit;
    d.enableCollision = cj.enableCollision;
    return d;
}

// The rest frames from the joint's anchor and axes where the bodies stand now; an automatic connected anchor
// is written back to the joint.
void FindRestFrames(JointState& j, ConfigurableJoint& cj, const BodyState& child, const BodyState* parent) {
    Vector3 x = cj.axis.normalized();
    if (x.sqrMagnitude() == 0) x = Vector3::right();
    Vector3 y = Vector3::ProjectOnPlane(cj.secondaryAxis, x).normalized();
    if (y.sqrMagnitude() == 0) y = Vector3::ProjectOnPlane(std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::forward(), x).normalized();
    Vector3 z = Vector3::Cross(x, y);
    Quaternion frame = Quaternion::LookRotation(z, y);
    j.restChild = btTransform(ToBt(frame), ToBt(Vector3::Scale(cj.anchor, child.pose.scale)));
    btTransform world = child.pose.ToBt() * j.restChild;
    if (parent) {
        j.restParent = parent->pose.ToBt().inverse() * world;
        if (cj.autoConfigureConnectedAnchor)
            cj.connectedAnchor = SafeDivide(FromBt(j.restParent.getOrigin()), parent->pose.scale);
        else
            j.restParent.setOrigin(ToBt(Vector3::Scale(cj.connectedAnchor, parent->pose.scale)));
    } else {
        j.restParent = world;
        if (cj.autoConfigureConnectedAnchor) cj.connectedAnchor = FromBt(world.getOrigin());
        else j.restParent.setOrigin(ToBt(cj.connectedAnchor));
    }
    j.haveRest = true;
}

// The constraint between the bodies' frames with the joint's limits.
std::unique_ptr<btGeneric6DofSpring2Constraint> MakeConstraint(const JointState& j, const ConfigurableJoint& cj,
                                                               BodyState& child, BodyState* parent) {
    btRigidBody& parentBody = parent ? *parent->body : btTypedConstraint::getFixedBody();
    // The joint's body is Bullet's B, so the joint's angles are its turn relative to the connected body.
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(parentBody, *child.body, j.frameInParent,
                                                              j.frameInChild, RO_XYZ);
    float lo[3] = {}, hi[3] = {};
    LimitRange(cj.xMotion, cj.linearLimit.limit, lo[0], hi[0]);
    LimitRange(cj.yMotion, cj.linearLimit.limit, lo[1], hi[1]);
    LimitRange(cj.zMotion, cj.linearLimit.limit, lo[2], hi[2]);
    c->setLinearLowerLimit(btVector3(lo[0], lo[1], lo[2]));
    c->setLinearUpperLimit(btVector3(hi[0], hi[1], hi[2]));
    btVector3 alo, ahi;
    AngularRanges(cj, alo, ahi);
    c->setAngularLowerLimit(alo);
    c->setAngularUpperLimit(ahi);
    // Bullet's default correction (0.2 a step) lets loaded ragdoll joints sag visibly.
    for (int axis = 0; axis < 6; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
    return c;
}

}  // namespace

void PhysicsWorld::SyncJoint(JointState& j) {
    ConfigurableJoint& cj = *j.owner;
    BodyState* child = j.ownBody ? j.ownBody->state_ : nullptr;
    RigidBody* connected = cj.connectedBody.get();
    BodyState* parent = connected ? connected->state_ : nullptr;
    bool active = cj.isActiveAndEnabled();
    if (active && !j.ownBody && !j.warnedNoBody) {
        j.warnedNoBody = true;
        Log::Error("ConfigurableJoint on " + cj.sceneObject().name + " needs a RigidBody on the same object");
    }
    bool present = active && child && child->body && (!connected || (parent && parent->body)) && parent != child;
    if (!present) {
        DestroyConstraint(j);
        return;
    }

    // A joint whose description and bodies are those it was built with keeps its constraint.
    const JointRestDesc rest = RestDescOf(cj, connected);
    if (!(rest == j.rest)) {
        j.haveRest = false;
        j.rest = rest;
    }
    const JointLimitsDesc limits = LimitsDescOf(cj);
    if (j.constraint && j.haveRest && j.parent == parent && j.child == child && j.childVersion == child->version &&
        j.parentVersion == (parent ? parent->version : 0) && limits == j.limits)
        return;

    DestroyConstraint(j);
    if (!j.haveRest) FindRestFrames(j, cj, *child, parent);
    j.frameInChild = child->comOffset.inverse() * j.restChild;
    j.frameInParent = parent ? parent->comOffset.inverse() * j.restParent : j.restParent;
    j.constraint = MakeConstraint(j, cj, *child, parent);
    world_->addConstraint(j.constraint.get(), !cj.enableCollision);
    j.parent = parent;
    j.child = child;
    j.parentVersion = parent ? parent->version : 0;
    j.childVersion = child->version;
    j.limits = limits;
}

void PhysicsWorld::ProjectJoints() {
    for (auto& jp : joints_) {
        JointState& j = *jp;
        ConfigurableJoint& cj = *j.owner;
        // A sleeping body is not moved (nor written back), so it is not projected either.
        if (!j.constraint || cj.projectionMode != JointProjectionMode::PositionAndRotation || j.child->kinematic ||
            !j.child->body->isActive())
            continue;
        btRigidBody& body = *j.child->body;
        btTransform parentFrame = j.parent ? j.parent->body->getWorldTransform() * j.frameInParent : j.frameInParent;
        btTransform bodyT = body.getWorldTransform();
        btTransform childFrame = bodyT * j.frameInChild;
        bool moved = false;

        // A joint free along all three axes holds no position (a ragdoll's hips, joined to the world).
        bool linearFree = cj.xMotion == ConfigurableJointMotion::Free && cj.yMotion == ConfigurableJointMotion::Free &&
                          cj.zMotion == ConfigurableJointMotion::Free;
        btVector3 gap = parentFrame.getOrigin() - childFrame.getOrigin();
        float distance = gap.length();
        float allowed = std::max(cj.projectionDistance, 0.0f);
        if (!linearFree && distance > allowed) {
            bodyT.getOrigin() += gap * ((distance - allowed) / distance);
            childFrame = bodyT * j.frameInChild;
            moved = true;
        }

        btVector3 angles;
        btMatrix3x3 relative = parentFrame.getBasis().inverse() * childFrame.getBasis();
        btGeneric6DofSpring2Constraint::matrixToEulerXYZ(relative, angles);
        btVector3 lo, hi;
        AngularRanges(cj, lo, hi);
        float slack = std::max(cj.projectionAngle, 0.0f) * Mathf::Deg2Rad;
        bool turned = false;
        for (int i = 0; i < 3; ++i) {
            if (lo[i] > hi[i]) continue;  // free
            float a = std::clamp(static_cast<float>(angles[i]), lo[i] - slack, hi[i] + slack);
            if (a != angles[i]) {
                angles[i] = a;
                turned = true;
            }
        }
        if (turned) {
            btQuaternion q = btQuaternion(btVector3(1, 0, 0), angles.x()) * btQuaternion(btVector3(0, 1, 0), angles.y()) *
                             btQuaternion(btVector3(0, 0, 1), angles.z());
            btMatrix3x3 frameBasis = parentFrame.getBasis() * btMatrix3x3(q);
            // Turn about the joint's anchor, which stays where it is.
            btMatrix3x3 bodyBasis = frameBasis * j.frameInChild.getBasis().inverse();
            btVector3 anchor = childFrame.getOrigin();
            bodyT.setBasis(bodyBasis);
            bodyT.setOrigin(anchor - bodyBasis * j.frameInChild.getOrigin());
            moved = true;
        }
        if (moved) body.setWorldTransform(bodyT);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Step

void PhysicsWorld::Step(float dt) {
    Sync(true);
    if (RecordingSteps()) RecordBeforeSimulation(*world_, dt, ignore_);
    world_->stepSimulation(dt, 0, dt);
    if (RecordingSteps()) RecordAfterSimulation(*world_);
    ProjectJoints();
    WriteBack();
    ReportContacts();
}

Pose PhysicsWorld::BodyObjectPose(const BodyState& b) const {
    btTransform t = b.body->getWorldTransform() * b.comOffset.inverse();
    Pose p;
    p.position = FromBt(t.getOrigin());
    p.rotation = FromBt(t.getRotation()).normalized();
    p.scale = b.pose.scale;
    return p;
}

void PhysicsWorld::WriteBack() {
    // Parents first, so that a child body's pose is written after the parent has moved it.
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (!b.body || b.kinematic || !b.body->isActive()) continue;
        Pose p = BodyObjectPose(b);
        b.pose = PlaceTransform(b.owner->transform(), p.position, p.rotation);
    }
}

void PhysicsWorld::Teleport(BodyState& b, Vector3 position, Quaternion rotation, bool wake) {
    b.pose = PlaceTransform(b.owner->transform(), position, rotation);
    if (!b.body) return;
    btTransform t = b.pose.ToBt() * b.comOffset;
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    if (wake) b.body->activate(true);
    world_->updateSingleAabb(b.body.get());
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider->owner;
    const BodyState* b = tag->body;
    if (!b) return nullptr;
    if (!b->compound) return b->members.size() == 1 && b->members[0] ? b->members[0]->owner : nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(b->members.size()) || !b->members[static_cast<size_t>(childIndex)])
        return nullptr;
    return b->members[static_cast<size_t>(childIndex)]->owner;
}

void PhysicsWorld::ReportContacts() {
    touchingNext_.clear();
    contacts_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        Collider* a = ColliderOf(m->getBody0(), first.m_index0);
        Collider* b = ColliderOf(m->getBody1(), first.m_index1);
        if (!a || !b || a == b) continue;
        uint64_t ka = KeyOf(*a), kb = KeyOf(*b);
        PairKey key = ka < kb ? PairKey{ka, kb} : PairKey{kb, ka};
        bool trigger = a->state_->trigger || b->state_->trigger;
        bool was = std::binary_search(touching_.begin(), touching_.end(), key);
        float nearest = first.getDistance();
        for (int k = 1; k < n; ++k) nearest = std::min(nearest, m->getContactPoint(k).getDistance());
        if (!was && nearest > (trigger ? 0.0f : contactOffset)) continue;
        touchingNext_.push_back(key);
        if (was) continue;
        Contact c;
        c.a = a;
        c.b = b;
        BodyState* ba = a->state_->body;
        BodyState* bb = b->state_->body;
        c.bodyA = ba ? ba->owner : nullptr;
        c.bodyB = bb ? bb->owner : nullptr;
        c.velocityA = ba ? ba->velocityBeforeStep : Vector3{};
        c.velocityB = bb ? bb->velocityBeforeStep : Vector3{};
        c.trigger = trigger;
        c.count = std::min(n, Collision::maxContacts);
        for (int k = 0; k < c.count; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            c.point[k] = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            c.normalOnB[k] = FromBt(p.m_normalWorldOnB);
            c.separation[k] = p.getDistance();
        }
        contacts_.push_back(c);
    }
    std::sort(touchingNext_.begin(), touchingNext_.end());
    touchingNext_.erase(std::unique(touchingNext_.begin(), touchingNext_.end()), touchingNext_.end());
    touching_.swap(touchingNext_);

    // Hooks run last: whatever they change waits for the next sync.
    for (const Contact& c : contacts_) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? c.a : c.b).get();
            Collider* other = (side == 0 ? c.b : c.a).get();
            if (!self || !other) break;
            RigidBody* selfBody = (side == 0 ? c.bodyA : c.bodyB).get();
            SceneObject* first = &self->sceneObject();
            SceneObject* second = selfBody && &selfBody->sceneObject() != first ? &selfBody->sceneObject() : nullptr;
            if (c.trigger) {
                Ref<Collider> otherRef(other);
                auto hook = [&](Behaviour& b) {
                    if (Collider* o = otherRef.get()) b.OnTriggerEnter(*o);
                };
                DeliverTo(first, "OnTriggerEnter", hook);
                DeliverTo(second, "OnTriggerEnter", hook);
                continue;
            }
            Collision col;
            RigidBody* otherBody = (side == 0 ? c.bodyB : c.bodyA).get();
            col.otherCollider = other;
            col.otherRigidBody = otherBody;
            col.otherObject = otherBody ? &otherBody->sceneObject() : &other->sceneObject();
            col.relativeVelocity = side == 0 ? c.velocityB - c.velocityA : c.velocityA - c.velocityB;
            col.contactCount = c.count;
            for (int k = 0; k < c.count; ++k) {
                ContactPoint& p = col.contacts[k];
                p.point = c.point[k];
                p.normal = side == 0 ? c.normalOnB[k] : -c.normalOnB[k];
                p.separation = c.separation[k];
                p.thisCollider = self;
                p.otherCollider = other;
            }
            auto hook = [&](Behaviour& b) { b.OnCollisionEnter(col); };
            DeliverTo(first, "OnCollisionEnter", hook);
            DeliverTo(second, "OnCollisionEnter", hook);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Settings and queries

bool PairWanted(const PairSide& a, const PairSide& b, const std::array<uint32_t, 32>& ignore) {
    if (a.body && a.body == b.body) return false;
    if (a.layer >= 0 && a.layer < 32 && b.layer >= 0 && b.layer < 32 &&
        ((ignore[static_cast<size_t>(a.layer)] >> b.layer) & 1u))
        return false;
    if (!a.body && !b.body) return false;
    if (a.trigger || b.trigger) return true;
    return a.dynamicBody || b.dynamicBody;
}

bool PhysicsWorld::ShouldPair(const ObjectTag& a, const ObjectTag& b) const {
    return PairWanted(SideOf(a), SideOf(b), ignore_);
}

bool PhysicsWorld::LayersIgnored(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignore_[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32 && "IgnoreLayerCollision: layers are 0 to 31");
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (LayersIgnored(a, b) == ignore) return;
    auto set = [&](int x, int y) {
        if (ignore) ignore_[static_cast<size_t>(x)] |= 1u << y;
        else ignore_[static_cast<size_t>(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    filterDirty_ = true;
}

void PhysicsWorld::SetGravity(Vector3 g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // Bullet leaves sleeping bodies with the old gravity.
    for (auto& b : bodies_)
        if (b->body && b->useGravity && !b->kinematic) b->body->setGravity(ToBt(g));
}

namespace {

struct RayCollector final : btCollisionWorld::RayResultCallback {
    const PhysicsWorld& world;
    const int mask;
    const bool triggers;
    std::vector<RaycastHit>* all;  // nullptr: keep the nearest only
    bool staticOnly = false;
    const btVector3 from, to;
    const float length;
    RaycastHit nearest;

    RayCollector(const PhysicsWorld& w, int m, bool t, std::vector<RaycastHit>* a, btVector3 f, btVector3 e, float len)
        : world(w), mask(m), triggers(t), all(a), from(f), to(e), length(len) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        if (!tag || (tag->trigger && !triggers) || (staticOnly && tag->body)) return false;
        // A body's colliders are checked one by one in addSingleResult.
        return !tag->collider || InMask(mask, tag->collider->layer);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.ColliderOf(r.m_collisionObject, child);
        if (!c) return m_closestHitFraction;
        const ColliderState& s = *PhysicsWorld::State(*c);
        if (!InMask(mask, s.layer)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        btVector3 direction = to - from;
        if (n.dot(direction) > 0) n = -n;
        RaycastHit hit;
        hit.point = FromBt(from.lerp(to, r.m_hitFraction));
        hit.normal = FromBt(n);
        hit.distance = r.m_hitFraction * length;
        hit.hitCollider = c;
        hit.hitRigidBody = s.body ? s.body->owner : nullptr;
        m_collisionObject = r.m_collisionObject;
        if (all) {
            all->push_back(hit);
            return m_closestHitFraction;
        }
        nearest = hit;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int mask, QueryTriggerInteraction q) {
    Sync(false);
    float length = std::min(maxDistance, longestRay);
    if (!(length > 0) || ray.direction.sqrMagnitude() == 0) return false;
    bool triggers = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
    RayCollector collector(*this, mask, triggers, nullptr, from, to, length);
    collector.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_->rayTest(from, to, collector);
    if (!collector.hasHit()) return false;
    if (hit) *hit = collector.nearest;
    return true;
}

int PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, int mask,
                             QueryTriggerInteraction q, bool staticOnly) {
    hits.clear();
    Sync(false);
    float length = std::min(maxDistance, longestRay);
    if (!(length > 0) || ray.direction.sqrMagnitude() == 0) return 0;
    bool triggers = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
    RayCollector collector(*this, mask, triggers, &hits, from, to, length);
    collector.staticOnly = staticOnly;
    collector.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_->rayTest(from, to, collector);
    return static_cast<int>(hits.size());
}

}  // namespace Engine
