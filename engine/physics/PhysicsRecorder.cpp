/*
 * Records what goes into each Bullet simulation step and where every object ends up, in a form
 * from which the steps can be replayed. Start clears the shared state, RecordBeforeSimulation and
 * RecordAfterSimulation then bracket each step, and Stop hands the recording over. Data that
 * seldom changes (shapes, object and joint make-ups, layer matrices) is stored once and referred
 * to by index, while positions, velocities and forces are stored at every step. The lookup tables
 * beside the recording hold indices into it, so the two must be reset together.
 */
#include "engine/physics/PhysicsRecorder.h"

#include <unordered_map>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace Engine {

namespace {

using Recording = PhysicsRecording;

// The recording under way, with the tables that tell which of its entries describes an object or
// joint now.
struct RecorderState {
    bool on = false;
    Recording recording;
    // Only compared with the world of the current step, never followed.
    const btDiscreteDynamicsWorld* world = nullptr;
    uint64_t epoch = 0;  // a new Bullet world starts its object ids again
    // The latest entry for one object: makeUp indexes the recording's makeUps, -1 meaning none
    // yet, and shape is the Bullet shape that entry was described from, kept for comparison only.
    struct Seen {
        int makeUp = -1;
        const btCollisionShape* shape = nullptr;
    };
    // Keyed by IdOf, so the same Bullet id in a later world gets an entry of its own.
    std::unordered_map<uint64_t, Seen> objects;
    std::unordered_map<const btTypedConstraint*, int> joints;
};

RecorderState& State() {
    static RecorderState s;
    return s;
}

// Flattens the rotation row by row: row 1, column 2 lands at index 1 * 3 + 2 = 5.
Recording::Placement PlacementOf(const btTransform& t) {
    Recording::Placement p;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.basis[static_cast<size_t>(r * 3 + c)] = t.getBasis()[r][c];
    p.origin = FromBt(t.getOrigin());
    return p;
}

// Appends shape (and a compound's children) to parts; returns false for a kind a replay cannot rebuild.
bool DescribeShape(const btCollisionShape& shape, const btTransform& placement, std::vector<Recording::ShapePart>& parts) {
    Recording::ShapePart part;
    part.placement = PlacementOf(placement);
    part.margin = shape.getMargin();
    bool known = true;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            part.kind = Recording::ShapeKind::Box;
            // Bullet keeps a box's extents shrunk by the margin; this call adds it back. A half
            // extent of 1 with margin 0.04 is held as 0.96 and recorded as 1.
            part.dims = FromBt(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            part.kind = Recording::ShapeKind::Sphere;
            part.dims = {static_cast<const btSphereShape&>(shape).getRadius(), 0, 0};
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int axis = capsule.getUpAxis();
            part.kind = axis == 0 ? Recording::ShapeKind::CapsuleX
                                  : axis == 2 ? Recording::ShapeKind::CapsuleZ : Recording::ShapeKind::CapsuleY;
            // Bullet's half height covers the straight part only, without the caps: a capsule 2
            // long with radius 0.5 gives 0.5 here.
            part.dims = {capsule.getRadius(), capsule.getHalfHeight(), 0};
            break;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            auto& compound = static_cast<const btCompoundShape&>(shape);
            part.kind = Recording::ShapeKind::Compound;
            part.children = compound.getNumChildShapes();
            // The compound goes in ahead of its children, and each child's own children follow it
            // directly, so the flat list can be read back into a tree from the child counts.
            // Placements of children are relative to their compound.
            parts.push_back(part);
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                known = DescribeShape(*compound.getChildShape(i), compound.getChildTransform(i), parts) && known;
            return known;
        }
        // An empty shape counts as known; its part keeps the default kind.
        case EMPTY_SHAPE_PROXYTYPE: break;
        // An unknown kind still gets a part below, so that the child count of a compound around it
        // stays true.
        default: known = false; break;
    }
    parts.push_back(part);
    return known;
}

// Puts the epoch in the upper 32 bits and Bullet's id in the lower: epoch 2 with id 5 gives 2 *
// 4294967296 + 5 = 8589934597. The object must be in a world, since the broadphase handle exists
// only there.
uint64_t IdOf(const btCollisionObject& o) {
    return (State().epoch << 32) | static_cast<uint32_t>(o.getBroadphaseHandle()->m_uniqueId);
}

// Gathers the properties that seldom change; the shape index is left for the caller to fill in,
// and what moves goes into ObjectState.
Recording::ObjectMakeUp MakeUpOf(const btCollisionObject& o) {
    Recording::ObjectMakeUp s;
    s.id = IdOf(o);
    const btBroadphaseProxy& proxy = *o.getBroadphaseHandle();
    s.group = proxy.m_collisionFilterGroup;
    s.mask = proxy.m_collisionFilterMask;
    s.collisionFlags = o.getCollisionFlags();
    s.friction = o.getFriction();
    s.restitution = o.getRestitution();
    s.rollingFriction = o.getRollingFriction();
    s.spinningFriction = o.getSpinningFriction();
    // upcast gives null for a collision object that is not a rigid body; rigid and the mass and
    // damping values then keep their defaults.
    if (const btRigidBody* b = btRigidBody::upcast(&o)) {
        s.rigid = true;
        s.inverseMass = b->getInvMass();
        s.inverseInertia = FromBt(b->getInvInertiaDiagLocal());
        s.gravity = FromBt(b->getGravity());
        s.linearFactor = FromBt(b->getLinearFactor());
        s.angularFactor = FromBt(b->getAngularFactor());
        s.linearDamping = b->getLinearDamping();
        s.angularDamping = b->getAngularDamping();
        s.linearSleep = b->getLinearSleepingThreshold();
        s.angularSleep = b->getAngularSleepingThreshold();
        s.ccdThreshold = b->getCcdMotionThreshold();
        s.ccdRadius = b->getCcdSweptSphereRadius();
        s.bodyFlags = b->getFlags();
    }
    // The engine's side of the object, as its collision filtering sees it. The owner's address is
    // kept as a number, good for telling owners apart but not for reaching them.
    if (auto* tag = static_cast<const ObjectTag*>(o.getUserPointer())) {
        const PairSide side = SideOf(*tag);
        s.owner = reinterpret_cast<uintptr_t>(side.body);
        s.ownerDynamic = side.dynamicBody;
        s.layer = side.layer;
        s.trigger = side.trigger;
    }
    return s;
}

Recording::JointMakeUp JointMakeUpOf(btGeneric6DofSpring2Constraint& c) {
    Recording::JointMakeUp s;
    btRigidBody& a = c.getRigidBodyA();
    // Bullet's shared fixed body stands for the world and is in no broadphase, so IdOf cannot be
    // used on it. 0 is free to mark it, because recorded ids start at epoch 1.
    s.a = &a == &btTypedConstraint::getFixedBody() ? 0 : IdOf(a);
    s.b = IdOf(c.getRigidBodyB());
    s.frameA = PlacementOf(c.getFrameOffsetA());
    s.frameB = PlacementOf(c.getFrameOffsetB());
    s.rotateOrder = static_cast<int>(c.getRotationOrder());
    s.flags = JointFlags::Of(c);
    s.enabled = c.isEnabled();
    s.breakingThreshold = c.getBreakingImpulseThreshold();
    // Bullet has no getter for this choice, but it lists a joint among its bodies' constraint refs
    // only when the joint was added with collisions between them turned off. Finding it there
    // answers the question.
    for (int i = 0; i < a.getNumConstraintRefs(); ++i)
        if (a.getConstraintRef(i) == &c) s.disableCollision = true;
    if (&a == &btTypedConstraint::getFixedBody()) {
        btRigidBody& b = c.getRigidBodyB();
        for (int i = 0; i < b.getNumConstraintRefs(); ++i)
            if (b.getConstraintRef(i) == &c) s.disableCollision = true;
    }
    const btTranslationalLimitMotor2& t = *c.getTranslationalLimitMotor();
    // Axes 0 to 2 are the linear ones, held by Bullet in one motor with a vector per property.
    for (int i = 0; i < 3; ++i) {
        Recording::JointAxis& x = s.axes[static_cast<size_t>(i)];
        x.low = t.m_lowerLimit[i];
        x.high = t.m_upperLimit[i];
        x.bounce = t.m_bounce[i];
        x.stopErp = t.m_stopERP[i];
        x.stopCfm = t.m_stopCFM[i];
        x.motorErp = t.m_motorERP[i];
        x.motorCfm = t.m_motorCFM[i];
        x.motor = t.m_enableMotor[i];
        x.servo = t.m_servoMotor[i];
        x.spring = t.m_enableSpring[i];
        x.stiffnessLimited = t.m_springStiffnessLimited[i];
        x.dampingLimited = t.m_springDampingLimited[i];
        x.targetVelocity = t.m_targetVelocity[i];
        x.maxMotorForce = t.m_maxMotorForce[i];
        x.servoTarget = t.m_servoTarget[i];
        x.stiffness = t.m_springStiffness[i];
        x.damping = t.m_springDamping[i];
        x.equilibrium = t.m_equilibriumPoint[i];
    }
    // Axes 3 to 5 are the angular ones, each with a motor of its own: turning about y (i = 1) is
    // stored at index 4.
    for (int i = 0; i < 3; ++i) {
        const btRotationalLimitMotor2& r = *c.getRotationalLimitMotor(i);
        Recording::JointAxis& x = s.axes[static_cast<size_t>(3 + i)];
        x.low = r.m_loLimit;
        x.high = r.m_hiLimit;
        x.bounce = r.m_bounce;
        x.stopErp = r.m_stopERP;
        x.stopCfm = r.m_stopCFM;
        x.motorErp = r.m_motorERP;
        x.motorCfm = r.m_motorCFM;
        x.motor = r.m_enableMotor;
        x.servo = r.m_servoMotor;
        x.spring = r.m_enableSpring;
        x.stiffnessLimited = r.m_springStiffnessLimited;
        x.dampingLimited = r.m_springDampingLimited;
        x.targetVelocity = r.m_targetVelocity;
        x.maxMotorForce = r.m_maxMotorForce;
        x.servoTarget = r.m_servoTarget;
        x.stiffness = r.m_springStiffness;
        x.damping = r.m_springDamping;
        x.equilibrium = r.m_equilibriumPoint;
    }
    return s;
}

}  // namespace

// Drops any recording under way. The world pointer is null again, so the first step recorded
// counts as a new world and raises the epoch to 1.
void PhysicsRecorder::Start() {
    RecorderState& s = State();
    s = RecorderState{};
    s.on = true;
}

// The recording is moved out before the state is cleared, which also switches recording off.
// Without a Start before it, the result is an empty recording.
PhysicsRecording PhysicsRecorder::Stop() {
    RecorderState& s = State();
    Recording r = std::move(s.recording);
    s = RecorderState{};
    return r;
}

bool PhysicsRecorder::recording() { return State().on; }

// For the simulation code to ask before it calls the two functions below, which do not test the
// flag themselves.
bool RecordingSteps() { return State().on; }

// Appends one step: its settings, then a state for each collision object and an index for each
// supported joint. It has to run before Bullet simulates, while the forces gathered for the step
// are still on the bodies.
void RecordBeforeSimulation(btDiscreteDynamicsWorld& world, float dt, const std::array<uint32_t, 32>& ignore) {
    RecorderState& s = State();
    Recording& r = s.recording;
    // Ids and joint addresses known from another world mean nothing in this one, so the tables
    // start empty; entries already recorded stay.
    if (&world != s.world) {
        s.world = &world;
        ++s.epoch;
        s.objects.clear();
        s.joints.clear();
    }
    Recording::Step step;
    step.frame = Time::frameCount();
    step.dt = dt;
    step.gravity = FromBt(world.getGravity());
    // Compared with the last matrix only. Two steps under the same matrix both get index 0; a
    // change before the third adds index 1, and changing back later adds index 2.
    if (r.layerMatrices.empty() || r.layerMatrices.back() != ignore) r.layerMatrices.push_back(ignore);
    step.layerMatrix = static_cast<int>(r.layerMatrices.size()) - 1;

    // The states of all steps lie in one array; a step owns the run that starts here, with its
    // length set after the loop.
    step.firstState = r.states.size();
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject& o = *objects[i];
        Recording::ObjectMakeUp makeUp = MakeUpOf(o);
        // An object met for the first time gets a fresh entry with makeUp -1, which leads to both
        // branches that add data below.
        RecorderState::Seen& seen = s.objects[makeUp.id];
        // With the same shape object as before, the earlier description is reused and the shape is
        // not walked again.
        if (seen.makeUp >= 0 && seen.shape == o.getCollisionShape()) {
            makeUp.shape = r.makeUps[static_cast<size_t>(seen.makeUp)].shape;
        } else {
            std::vector<Recording::ShapePart> parts;
            // The root has no parent to be placed in, hence the identity. A shape with unknown
            // parts is still stored and adds one to unsupported, however many such parts it has.
            if (!DescribeShape(*o.getCollisionShape(), btTransform::getIdentity(), parts)) ++r.unsupported;
            r.shapes.push_back(std::move(parts));
            makeUp.shape = static_cast<int>(r.shapes.size()) - 1;
            seen.shape = o.getCollisionShape();
        }
        // A changed make-up is appended, never written over the old one, because states of earlier
        // steps still point there.
        if (seen.makeUp < 0 || !(r.makeUps[static_cast<size_t>(seen.makeUp)] == makeUp)) {
            r.makeUps.push_back(makeUp);
            seen.makeUp = static_cast<int>(r.makeUps.size()) - 1;
        }
        Recording::ObjectState state;
        state.makeUp = seen.makeUp;
        state.placement = PlacementOf(o.getWorldTransform());
        state.interpolation = PlacementOf(o.getInterpolationWorldTransform());
        state.interpolationVelocity = FromBt(o.getInterpolationLinearVelocity());
        state.interpolationAngularVelocity = FromBt(o.getInterpolationAngularVelocity());
        state.activation = o.getActivationState();
        state.deactivationTime = o.getDeactivationTime();
        // Forces and torques are the totals gathered so far for the coming step; other collision
        // objects keep the default values.
        if (const btRigidBody* b = btRigidBody::upcast(&o)) {
            state.velocity = FromBt(b->getLinearVelocity());
            state.angularVelocity = FromBt(b->getAngularVelocity());
            state.force = FromBt(b->getTotalForce());
            state.torque = FromBt(b->getTotalTorque());
        }
        r.states.push_back(state);
    }
    step.states = r.states.size() - step.firstState;

    step.firstJoint = r.joints.size();
    for (int i = 0; i < world.getNumConstraints(); ++i) {
        btTypedConstraint* c = const_cast<btDiscreteDynamicsWorld&>(world).getConstraint(i);
        // The cast below is valid for this constraint type only. Other joints are left out and
        // counted again at each step, unlike shapes, which count when described.
        if (c->getConstraintType() != D6_SPRING_2_CONSTRAINT_TYPE) {
            ++r.unsupported;
            continue;
        }
        Recording::JointMakeUp makeUp = JointMakeUpOf(*static_cast<btGeneric6DofSpring2Constraint*>(c));
        auto seen = s.joints.find(c);
        // Works as for objects: a joint that is new or has changed gets another make-up, and the
        // table moves on to it.
        if (seen == s.joints.end() || !(r.jointMakeUps[static_cast<size_t>(seen->second)] == makeUp)) {
            r.jointMakeUps.push_back(makeUp);
            s.joints[c] = static_cast<int>(r.jointMakeUps.size()) - 1;
        }
        // One index per supported joint at every step, changed or not, in the order the world
        // holds them.
        r.joints.push_back(s.joints[c]);
    }
    step.joints = r.joints.size() - step.firstJoint;
    r.steps.push_back(step);
}

// Adds one placement per object, without an index: after[n] belongs to states[n]. That holds only
// if each call follows its RecordBeforeSimulation and the world's object array keeps its content
// and order in between.
void RecordAfterSimulation(btDiscreteDynamicsWorld& world) {
    Recording& r = State().recording;
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) r.after.push_back(PlacementOf(objects[i]->getWorldTransform()));
}

}  // namespace Engine
