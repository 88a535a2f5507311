/*
 * Turns a recorded stretch of physics back into live Bullet objects and runs it one step at a
 * time. Prepare compares the recording's step with what World still holds from the step before,
 * keyed by object id and joint make-up index: what is gone is removed, what is new is built, and
 * the rest is updated in place. Simulate then advances that world once, and Error compares where
 * its objects ended with the recorded placements. For one step the calls go Prepare, Simulate,
 * Error. Contacts and pairs carry over inside Bullet from step to step, so the result of a step
 * also depends on the steps run before it.
 */
#include "engine/physics/PhysicsReplay.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <unordered_set>

#include "engine/physics/PhysicsWorldInternal.h"

namespace Engine {

namespace {

using Recording = PhysicsRecording;

// The nine floats go straight into the matrix, with no quaternion in between, so the rotation
// arrives with the very bits that were recorded.
btTransform ToBt(const Recording::Placement& p) {
    const auto& m = p.basis;
    return btTransform(btMatrix3x3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]), Engine::ToBt(p.origin));
}

// Builds parts[at] (and a compound's children after it); at moves past what it used.
std::unique_ptr<btCollisionShape> BuildShape(const std::vector<Recording::ShapePart>& parts, size_t& at,
                                             std::vector<std::unique_ptr<btCollisionShape>>& owned) {
    // Taking the part moves the cursor on. For a compound with two boxes, stored as [compound,
    // box, box], at goes from 0 to 1 here and each child's call takes one more, leaving it at 3.
    const Recording::ShapePart& p = parts[at++];
    std::unique_ptr<btCollisionShape> shape;
    switch (p.kind) {
        case Recording::ShapeKind::Box: shape = std::make_unique<btBoxShape>(Engine::ToBt(p.dims)); break;
        case Recording::ShapeKind::Sphere: shape = std::make_unique<btSphereShape>(p.dims.x); break;
        // Bullet's capsules take the full length of the cylinder while the recording has half of
        // it: a half height of 0.5 gives 1.0 here.
        case Recording::ShapeKind::CapsuleX: shape = std::make_unique<btCapsuleShapeX>(p.dims.x, 2 * p.dims.y); break;
        case Recording::ShapeKind::CapsuleY: shape = std::make_unique<btCapsuleShape>(p.dims.x, 2 * p.dims.y); break;
        case Recording::ShapeKind::CapsuleZ: shape = std::make_unique<btCapsuleShapeZ>(p.dims.x, 2 * p.dims.y); break;
        case Recording::ShapeKind::Compound: {
            auto compound = std::make_unique<btCompoundShape>(false, p.children);
            for (int i = 0; i < p.children; ++i) {
                // Read before the child is built, because BuildShape moves at past the child.
                const btTransform placed = ToBt(parts[at].placement);
                std::unique_ptr<btCollisionShape> child = BuildShape(parts, at, owned);
                compound->addChildShape(placed, child.get());
                // The compound only points at its children, so owned has to keep them alive as
                // long as the compound is used.
                owned.push_back(std::move(child));
            }
            shape = std::move(compound);
            break;
        }
        case Recording::ShapeKind::Empty: shape = std::make_unique<btEmptyShape>(); break;
    }
    // A box keeps its outer size here: Bullet shrinks the inner box by the new margin, so dims
    // stay the half extents with the margin. A sphere's margin is its radius, which the
    // constructor has already set.
    if (p.kind != Recording::ShapeKind::Sphere && p.kind != Recording::ShapeKind::Compound) shape->setMargin(p.margin);
    return shape;
}

}  // namespace

// The Bullet world with all that lives in it. Bullet holds raw pointers to the objects, shapes and
// constraints, and the two maps own them, so whatever leaves a map must leave the Bullet world
// first.
struct PhysicsReplay::World {
    struct Object {
        int makeUp = -1;
        std::vector<std::unique_ptr<btCollisionShape>> shapes;  // children first, the root last
        std::unique_ptr<btCollisionObject> object;
        // The same object as above seen as a rigid body, not owned separately; null for a plain
        // collision object.
        btRigidBody* body = nullptr;
        PairSide side;
        // Where the recording had it after the last step it was in: a placement that differs at the start of
        // the next one was set by the game, and its bounds are brought up to date as the world did.
        bool haveAfter = false;
        Recording::Placement after;
    };
    struct Joint {
        std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    };

    // Puts the game's own pair rule, PairWanted, to the replayed objects. It finds each side
    // through the user pointer that Add sets.
    struct Filter final : btOverlapFilterCallback {
        const World* world;
        explicit Filter(const World* w) : world(w) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* a = static_cast<const Object*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
            auto* b = static_cast<const Object*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
            return a && b && PairWanted(a->side, b->side, world->ignore);
        }
    };

    // Set up as the game's world is (PhysicsWorld::CreateWorld).
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter{this};
    std::array<uint32_t, 32> ignore{};

    // Nodes of an unordered_map stay where they are when it grows, which the user pointers to
    // these entries rely on.
    std::unordered_map<uint64_t, Object> objects;
    std::unordered_map<int, Joint> joints;  // by joint make-up

    World() {
        // Lets kinematic and static objects meet, as triggers do in the game's world, without
        // Bullet's warning.
        dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() | btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Bullet now refreshes the bounds of active objects only, so Prepare must do it for a
        // resting object that was moved.
        world.setForceUpdateAllAabbs(false);
    }

    // Members are destroyed in reverse order, so the maps would go before the Bullet world that
    // points into them; everything is therefore taken out first, joints ahead of the bodies they
    // refer to.
    ~World() {
        for (auto& [makeUp, j] : joints) world.removeConstraint(j.constraint.get());
        for (auto& [id, o] : objects) world.removeCollisionObject(o.object.get());
    }

    // Only takes the object out of the Bullet world. The entry and its shapes stay, so Change can
    // put the same object back.
    void Remove(Object& o) {
        if (o.body) world.removeRigidBody(o.body);
        else world.removeCollisionObject(o.object.get());
    }

    // The object made as its make-up says; a rigid body is taken out of the world and put back when its flags
    // or filter change, as Bullet needs.
    void Apply(Object& o, const Recording::ObjectMakeUp& s) {
        btCollisionObject& c = *o.object;
        c.setFriction(s.friction);
        c.setRestitution(s.restitution);
        c.setRollingFriction(s.rollingFriction);
        c.setSpinningFriction(s.spinningFriction);
        // The owner's number serves as an identity only: PairWanted compares it and does not
        // follow it. Owner 0 becomes null, which counts as no body.
        o.side = {reinterpret_cast<const void*>(static_cast<uintptr_t>(s.owner)), s.ownerDynamic, s.layer, s.trigger};
        if (btRigidBody* b = o.body) {
            // Bullet wants the mass and the recording has its inverse: 0.5 gives 2, and 0 stays 0,
            // an immovable body. This call also overwrites the inverse inertia, so the recorded
            // one is set after it.
            b->setMassProps(s.inverseMass > 0 ? 1.0f / s.inverseMass : 0.0f, btVector3(0, 0, 0));
            b->setInvInertiaDiagLocal(Engine::ToBt(s.inverseInertia));
            b->setLinearFactor(Engine::ToBt(s.linearFactor));
            b->setAngularFactor(Engine::ToBt(s.angularFactor));
            b->setDamping(s.linearDamping, s.angularDamping);
            b->setSleepingThresholds(s.linearSleep, s.angularSleep);
            b->setCcdMotionThreshold(s.ccdThreshold);
            b->setCcdSweptSphereRadius(s.ccdRadius);
            b->setFlags(s.bodyFlags);
            // Bullet keeps gravity as a force, worked out from the mass, so the mass has to be in
            // place by now.
            b->setGravity(Engine::ToBt(s.gravity));
        }
        // Comes after setMassProps, which sets or clears the static flag by itself according to
        // the mass.
        c.setCollisionFlags(s.collisionFlags);
    }

    // Builds an object new to the recording and joins it to the world. Velocities, forces and
    // activation are left to Prepare, which sets them for new and old objects alike.
    void Add(uint64_t id, int makeUpIndex, const Recording::Placement& placement, const Recording& r) {
        const Recording::ObjectMakeUp& s = r.makeUps[static_cast<size_t>(makeUpIndex)];
        Object& o = objects[id];
        o.makeUp = makeUpIndex;
        size_t at = 0;
        std::unique_ptr<btCollisionShape> shape = BuildShape(r.shapes[static_cast<size_t>(s.shape)], at, o.shapes);
        btCollisionShape* root = shape.get();
        o.shapes.push_back(std::move(shape));
        if (s.rigid) {
            // The zero mass is a placeholder that Apply replaces. There is no motion state, so
            // placements are written to and read from the body itself.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, root);
            auto body = std::make_unique<btRigidBody>(info);
            o.body = body.get();
            o.object = std::move(body);
        } else {
            o.object = std::make_unique<btCollisionObject>();
            o.object->setCollisionShape(root);
        }
        o.object->setUserPointer(&o);
        // Placed before it joins, so that the broadphase first meets it where it is.
        o.object->setWorldTransform(ToBt(placement));
        // Goes before the object joins: the pair filter reads its side as pairs form, and Bullet
        // looks at its flags when adding it.
        Apply(o, s);
        // The broadphase numbers the object as the game's world did: pairs are ordered by these numbers, and
        // the solver meets contacts in that order.
        broadphase.m_gid = static_cast<int>(static_cast<uint32_t>(id)) - 1;
        if (o.body) {
            world.addRigidBody(o.body, s.group, s.mask);
            // Adding gives a body the world's gravity.
            o.body->setGravity(Engine::ToBt(s.gravity));
        } else {
            world.addCollisionObject(o.object.get(), s.group, s.mask);
        }
    }

    // Brings an object that stays in the world to a new make-up. Leaving the world drops its pairs
    // and contacts, so it is taken out only if the group, mask or collision flags differ; a change
    // of friction or damping alone is applied in place.
    void Change(Object& o, int makeUpIndex, const Recording& r) {
        const Recording::ObjectMakeUp& was = r.makeUps[static_cast<size_t>(o.makeUp)];
        const Recording::ObjectMakeUp& s = r.makeUps[static_cast<size_t>(makeUpIndex)];
        o.makeUp = makeUpIndex;
        const bool readd = was.group != s.group || was.mask != s.mask || was.collisionFlags != s.collisionFlags;
        if (readd) Remove(o);
        Apply(o, s);
        if (readd) {
            // Bullet raises this counter before numbering a newcomer, so id 7 sets it to 6 and the
            // object gets 7 again.
            broadphase.m_gid = static_cast<int>(static_cast<uint32_t>(s.id)) - 1;
            if (o.body) world.addRigidBody(o.body, s.group, s.mask);
            else world.addCollisionObject(o.object.get(), s.group, s.mask);
            // Joining the world may have replaced the gravity Apply set with the world's, so it is
            // set once more.
            if (o.body) o.body->setGravity(Engine::ToBt(s.gravity));
        }
    }

    // Builds a joint from its make-up and hands it to the world. Both ends must already be there
    // as rigid bodies; otherwise it returns without making an entry. End a may be 0, and Bullet's
    // fixed body then stands for the world.
    void AddJoint(int makeUpIndex, const Recording& r) {
        const Recording::JointMakeUp& s = r.jointMakeUps[static_cast<size_t>(makeUpIndex)];
        auto b = objects.find(s.b);
        auto a = s.a ? objects.find(s.a) : objects.end();
        if (b == objects.end() || !b->second.body || (s.a && (a == objects.end() || !a->second.body))) return;
        btRigidBody& bodyA = s.a ? *a->second.body : btTypedConstraint::getFixedBody();
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, *b->second.body, ToBt(s.frameA),
                                                                  ToBt(s.frameB), static_cast<RotateOrder>(s.rotateOrder));
        btTranslationalLimitMotor2& t = *c->getTranslationalLimitMotor();
        for (int i = 0; i < 3; ++i) {
            const Recording::JointAxis& x = s.axes[static_cast<size_t>(i)];
            t.m_lowerLimit[i] = x.low;
            t.m_upperLimit[i] = x.high;
            t.m_bounce[i] = x.bounce;
            t.m_stopERP[i] = x.stopErp;
            t.m_stopCFM[i] = x.stopCfm;
            t.m_motorERP[i] = x.motorErp;
            t.m_motorCFM[i] = x.motorCfm;
            t.m_enableMotor[i] = x.motor;
            t.m_servoMotor[i] = x.servo;
            t.m_enableSpring[i] = x.spring;
            t.m_springStiffnessLimited[i] = x.stiffnessLimited;
            t.m_springDampingLimited[i] = x.dampingLimited;
            t.m_targetVelocity[i] = x.targetVelocity;
            t.m_maxMotorForce[i] = x.maxMotorForce;
            t.m_servoTarget[i] = x.servoTarget;
            t.m_springStiffness[i] = x.stiffness;
            t.m_springDamping[i] = x.damping;
            t.m_equilibriumPoint[i] = x.equilibrium;
        }
        // The turns follow the three shifts in axes, so axes[4] goes to rotational motor 1.
        for (int i = 0; i < 3; ++i) {
            const Recording::JointAxis& x = s.axes[static_cast<size_t>(3 + i)];
            btRotationalLimitMotor2& m = *c->getRotationalLimitMotor(i);
            m.m_loLimit = x.low;
            m.m_hiLimit = x.high;
            m.m_bounce = x.bounce;
            m.m_stopERP = x.stopErp;
            m.m_stopCFM = x.stopCfm;
            m.m_motorERP = x.motorErp;
            m.m_motorCFM = x.motorCfm;
            m.m_enableMotor = x.motor;
            m.m_servoMotor = x.servo;
            m.m_enableSpring = x.spring;
            m.m_springStiffnessLimited = x.stiffnessLimited;
            m.m_springDampingLimited = x.dampingLimited;
            m.m_targetVelocity = x.targetVelocity;
            m.m_maxMotorForce = x.maxMotorForce;
            m.m_servoTarget = x.servoTarget;
            m.m_springStiffness = x.stiffness;
            m.m_springDamping = x.damping;
            m.m_equilibriumPoint = x.equilibrium;
        }
        JointFlags::Of(*c) = s.flags;
        c->setEnabled(s.enabled);
        c->setBreakingImpulseThreshold(s.breakingThreshold);
        world.addConstraint(c.get(), s.disableCollision);
        // The world already has the raw pointer; moving the unique_ptr does not change the
        // address.
        joints[makeUpIndex].constraint = std::move(c);
    }
};

// The recording is kept by reference and must outlive the replay. The world starts empty and the
// first Prepare fills it.
PhysicsReplay::PhysicsReplay(const PhysicsRecording& recording)
    : recording_(recording), world_(std::make_unique<World>()) {}

// Defined here because destroying the unique_ptr needs World to be complete, and the header only
// declares it.
PhysicsReplay::~PhysicsReplay() = default;

int PhysicsReplay::steps() const { return static_cast<int>(recording_.steps.size()); }

void PhysicsReplay::Prepare(int i) {
    assert(i >= 0 && i < steps() && "PhysicsReplay::Prepare: no such step");
    const Recording& r = recording_;
    const Recording::Step& step = r.steps[static_cast<size_t>(i)];
    World& w = *world_;
    // Bullet passes a new world gravity on to awake bodies, so this comes before the make-ups,
    // whose own gravity then has the last word.
    w.world.setGravity(Engine::ToBt(step.gravity));
    w.ignore = r.layerMatrices[static_cast<size_t>(step.layerMatrix)];

    // Joints and objects that are gone leave first.
    std::unordered_set<int> joints;
    for (size_t k = 0; k < step.joints; ++k) joints.insert(r.joints[step.firstJoint + k]);
    // With joints 4 and 7 in the world and 7 and 9 in this step, 4 is removed here, 7 keeps its
    // constraint and 9 is built further down. Joints go before objects because a constraint refers
    // to its bodies.
    for (auto it = w.joints.begin(); it != w.joints.end();) {
        if (joints.count(it->first)) {
            ++it;
            continue;
        }
        w.world.removeConstraint(it->second.constraint.get());
        it = w.joints.erase(it);
    }
    std::unordered_set<uint64_t> present;
    for (size_t k = 0; k < step.states; ++k)
        present.insert(r.makeUps[static_cast<size_t>(r.states[step.firstState + k].makeUp)].id);
    for (auto it = w.objects.begin(); it != w.objects.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        w.Remove(it->second);
        it = w.objects.erase(it);
    }

    for (size_t k = 0; k < step.states; ++k) {
        const Recording::ObjectState& s = r.states[step.firstState + k];
        const uint64_t id = r.makeUps[static_cast<size_t>(s.makeUp)].id;
        auto found = w.objects.find(id);
        if (found == w.objects.end()) w.Add(id, s.makeUp, s.placement, r);
        else if (found->second.makeUp != s.makeUp) w.Change(found->second, s.makeUp, r);
        World::Object& o = w.objects[id];
        btCollisionObject& c = *o.object;
        // Both sides are recorded placements; where the replay itself ended plays no part. An
        // object just added has no earlier one and counts as moved.
        const bool moved = !o.haveAfter || !(o.after == s.placement);
        // Written for every object, moved or not, so a small drift in one replayed step is not
        // carried into the next one's placements.
        c.setWorldTransform(ToBt(s.placement));
        // Bullet works out a kinematic body's velocity from the way between this placement and the
        // current one: 0.1 apart with a dt of 0.02 makes 5 per second.
        c.setInterpolationWorldTransform(ToBt(s.interpolation));
        c.setInterpolationLinearVelocity(Engine::ToBt(s.interpolationVelocity));
        c.setInterpolationAngularVelocity(Engine::ToBt(s.interpolationAngularVelocity));
        // The forced call is needed because setActivationState does not leave states such as
        // DISABLE_DEACTIVATION.
        c.forceActivationState(s.activation);
        c.setDeactivationTime(s.deactivationTime);
        if (btRigidBody* b = o.body) {
            b->setLinearVelocity(Engine::ToBt(s.velocity));
            b->setAngularVelocity(Engine::ToBt(s.angularVelocity));
            // The apply calls add to what is there, so the sums are emptied first.
            b->clearForces();
            b->applyCentralForce(Engine::ToBt(s.force));
            b->applyTorque(Engine::ToBt(s.torque));
            // The inverse inertia in world space depends on the rotation, and setWorldTransform
            // does not refresh it.
            b->updateInertiaTensor();
        }
        if (moved) w.world.updateSingleAabb(&c);
        o.after = r.after[step.firstState + k];
        o.haveAfter = true;
    }

    // Joints wait until all objects of the step are in place, since AddJoint looks up both ends.
    for (size_t k = 0; k < step.joints; ++k) {
        const int makeUp = r.joints[step.firstJoint + k];
        if (!w.joints.count(makeUp)) w.AddJoint(makeUp, r);
    }
    // The solver takes joints in the world's order: kept as the game's world had it.
    bool inOrder = w.world.getNumConstraints() == static_cast<int>(step.joints);
    // Bullet fills the gap of a removed constraint with its last one: taking 4 out of [4, 7, 9]
    // leaves [9, 7], so the order can break even when no joint is new. A joint that AddJoint left
    // out makes the count fall short and also leads to the re-adding below.
    for (size_t k = 0; inOrder && k < step.joints; ++k) {
        auto found = w.joints.find(r.joints[step.firstJoint + k]);
        inOrder = found != w.joints.end() && w.world.getConstraint(static_cast<int>(k)) == found->second.constraint.get();
    }
    if (!inOrder) {
        for (auto& [makeUp, j] : w.joints) w.world.removeConstraint(j.constraint.get());
        for (size_t k = 0; k < step.joints; ++k) {
            auto found = w.joints.find(r.joints[step.firstJoint + k]);
            if (found != w.joints.end())
                w.world.addConstraint(found->second.constraint.get(),
                                      r.jointMakeUps[static_cast<size_t>(found->first)].disableCollision);
        }
    }
}

// Makes the same call as PhysicsWorld::Step. With 0 substeps allowed, Bullet runs a single step of
// exactly dt and carries no remainder over to the next call.
void PhysicsReplay::Simulate(int i) {
    const float dt = recording_.steps[static_cast<size_t>(i)].dt;
    world_->world.stepSimulation(dt, 0, dt);
}

// Compares origins only, not rotations, and gives 0 for a step without objects. It has to run
// before the next Prepare, which overwrites the placements it reads.
float PhysicsReplay::Error(int i) const {
    const Recording& r = recording_;
    const Recording::Step& step = r.steps[static_cast<size_t>(i)];
    float worst = 0;
    for (size_t k = 0; k < step.states; ++k) {
        const Recording::ObjectState& s = r.states[step.firstState + k];
        auto found = world_->objects.find(r.makeUps[static_cast<size_t>(s.makeUp)].id);
        if (found == world_->objects.end()) continue;
        const Vector3 at = FromBt(found->second.object->getWorldTransform().getOrigin());
        // With a worst of 0.005 so far, an object that ended 0.02 from its recorded origin raises
        // it to 0.02.
        worst = std::max(worst, (at - r.after[step.firstState + k].origin).magnitude());
    }
    return worst;
}

}  // namespace Engine
