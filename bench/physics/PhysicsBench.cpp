// What our physics layer costs on top of Bullet: three ragdoll-like figures of 15 jointed bodies each fall
// onto 30 static boxes, stepped through the engine (frame loop, transforms kept in step, contact reports) and
// through a bare Bullet world holding the same bodies, shapes, joints and settings. Each iteration steps a
// fresh world through its first 4 seconds (falling, landing, settling); building it is not timed. The run
// ends with the ratio of the two (target: at most 1.25) and the heap allocations per step of our layer.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/AllocationCounter.h"

using namespace Engine;

namespace {

// Both benchmarks take this many steps per iteration, and main divides by it to turn milliseconds
// per iteration into microseconds per step. The allocation count starts at its halfway point, so a
// much smaller value would pull the first, allocating steps into the steady figure.
constexpr int stepsPerIteration = 200;  // 4 s of fixed steps
// Length of one FrameLoop::RunFrame call and of one bare stepSimulation call. The damping
// conversion in BareWorld depends on it too, so both worlds have to use the same value.
constexpr float fixedStep = 0.02f;

enum class Kind { Box, Sphere, Capsule };

// One body of a figure: its place relative to its parent limb, its collider and mass.
struct Limb {
    // Index into Figure(), or -1 for the root. It has to be lower than the limb's own index,
    // because LimbPoses and BuildEngineWorld look the parent up among the limbs already made.
    int parent;
    Vector3 local;
    Kind kind;
    // The table uses only directions 0 (X) and 1 (Y), the two that BareWorld::Shape tells apart.
    Vector3 dims;  // box: size; sphere: (radius); capsule: (radius, height, direction)
    // Offset of the collider from the limb's origin. The origin is where the joint to the parent
    // sits, so an upper arm centred at -0.15 hangs from its end and not from its middle.
    Vector3 center;
    float mass;
};

// Rows are ordered parents before children, and a row's position is the number other rows use as
// parent, so inserting a row means renumbering those after it. The table is built on the first
// call and then shared, which lets callers keep references to its rows. One figure weighs 54 in
// all.
const std::vector<Limb>& Figure() {
    static const std::vector<Limb> limbs = {
        {-1, {0, 0, 0}, Kind::Box, {0.3f, 0.2f, 0.2f}, {0, 0, 0}, 10},              // 0 pelvis
        {0, {0, 0.15f, 0}, Kind::Box, {0.35f, 0.3f, 0.2f}, {0, 0.15f, 0}, 10},     // 1 chest
        {1, {0, 0.32f, 0}, Kind::Sphere, {0.12f, 0, 0}, {0, 0.12f, 0}, 4},         // 2 head
        {1, {-0.2f, 0.25f, 0}, Kind::Capsule, {0.05f, 0.3f, 0}, {-0.15f, 0, 0}, 2},  // 3 upper arm
        {3, {-0.3f, 0, 0}, Kind::Capsule, {0.045f, 0.26f, 0}, {-0.13f, 0, 0}, 1.5f},
        {4, {-0.26f, 0, 0}, Kind::Box, {0.1f, 0.05f, 0.08f}, {-0.05f, 0, 0}, 0.5f},
        {1, {0.2f, 0.25f, 0}, Kind::Capsule, {0.05f, 0.3f, 0}, {0.15f, 0, 0}, 2},  // 6 upper arm
        {6, {0.3f, 0, 0}, Kind::Capsule, {0.045f, 0.26f, 0}, {0.13f, 0, 0}, 1.5f},
        {7, {0.26f, 0, 0}, Kind::Box, {0.1f, 0.05f, 0.08f}, {0.05f, 0, 0}, 0.5f},
        {0, {-0.1f, -0.1f, 0}, Kind::Capsule, {0.07f, 0.45f, 1}, {0, -0.22f, 0}, 6},  // 9 thigh
        {9, {0, -0.45f, 0}, Kind::Capsule, {0.06f, 0.42f, 1}, {0, -0.21f, 0}, 4},
        {10, {0, -0.42f, 0}, Kind::Box, {0.1f, 0.06f, 0.22f}, {0, -0.03f, 0.06f}, 1},
        {0, {0.1f, -0.1f, 0}, Kind::Capsule, {0.07f, 0.45f, 1}, {0, -0.22f, 0}, 6},  // 12 thigh
        {12, {0, -0.45f, 0}, Kind::Capsule, {0.06f, 0.42f, 1}, {0, -0.21f, 0}, 4},
        {13, {0, -0.42f, 0}, Kind::Box, {0.1f, 0.06f, 0.22f}, {0, -0.03f, 0.06f}, 1},
    };
    return limbs;
}

// Joint limits in degrees: x from low to high, y and z within plus or minus.
constexpr float lowX = -30, highX = 60, limitY = 30, limitZ = 30;

struct Placement {
    Vector3 position;
    Quaternion rotation;
};

// Gives each figure its own place, height and tilt, so the three do not land alike. Figure 0
// starts at (-2, 2.5, -0.5) turned by (20, 0, 10) degrees, figure 2 at (2, 3.3, -0.5) turned by
// (70, 30, 10). Both worlds start from these values.
Placement FigureRoot(int figure) {
    return {{-2.0f + 2.0f * static_cast<float>(figure), 2.5f + 0.4f * static_cast<float>(figure), -0.5f},
            Quaternion::Euler(20.0f + 25.0f * static_cast<float>(figure), 15.0f * static_cast<float>(figure), 10)};
}

struct StaticBox {
    Vector3 position, size;
};

// Lays a 6 by 5 grid with 1.5 between centres and boxes 1.4 wide, leaving gaps of 0.1. Since 6 is
// a multiple of 3, all boxes of one column share a height, which makes steps along x. Box 8 has gx
// 2, gz 1 and h 0.9, so it sits at (-0.75, -0.05, -1.5).
std::vector<StaticBox> Boxes() {
    std::vector<StaticBox> boxes;
    for (int i = 0; i < 30; ++i) {
        int gx = i % 6, gz = i / 6;
        float h = 0.5f + 0.2f * static_cast<float>(i % 3);
        // Half the height minus 0.5 puts every underside at -0.5, so the tops come out at 0, 0.2
        // and 0.4.
        boxes.push_back({{-3.75f + 1.5f * static_cast<float>(gx), h * 0.5f - 0.5f, -3.0f + 1.5f * static_cast<float>(gz)},
                         {1.4f, h, 1.4f}});
    }
    return boxes;
}

// The world pose of each limb: the same arithmetic as the engine's transforms (no scale).
std::vector<Placement> LimbPoses(int figure) {
    std::vector<Placement> poses;
    for (const Limb& l : Figure()) {
        // The parent's pose is already in the list because of the table's order. It is copied, so
        // growing the vector cannot leave it dangling.
        Placement parent = l.parent < 0 ? FigureRoot(figure) : poses[static_cast<size_t>(l.parent)];
        // Limbs have no rotation of their own: each takes its parent's, and the whole figure
        // starts straight in the root's tilted frame. Scaling by one and multiplying by the
        // identity change nothing in value; they keep the steps of the calculation alike.
        if (l.parent < 0) poses.push_back({parent.position, parent.rotation.normalized()});
        else poses.push_back({parent.position + parent.rotation * Vector3::Scale(Vector3::one(), l.local),
                              parent.rotation * Quaternion::identity()});
    }
    return poses;
}

// Counts the parents up to the root: 0 for the pelvis, 1 for the chest, 4 for limb 5, whose chain
// is 4, 3, 1, 0. The walk ends because each parent index is lower than its child's.
int Depth(int limb) {
    int d = 0;
    for (int p = Figure()[static_cast<size_t>(limb)].parent; p >= 0; p = Figure()[static_cast<size_t>(p)].parent) ++d;
    return d;
}

// ---------------------------------------------------------------------------------------------------------
// Through our layer

void BuildEngineWorld() {
    FrameLoop::Reset();
    Application::SetHeadless(true);
    PhysicsModule::Install();
    for (const StaticBox& b : Boxes()) {
        SceneObject* o = SceneObject::Create("box");
        // The boxes get a collider and no RigidBody, the counterpart of the static collision
        // objects in BareWorld.
        o->transform().SetPosition(b.position);
        o->AddComponent<BoxCollider>()->size = b.size;
    }
    for (int f = 0; f < 3; ++f) {
        std::vector<SceneObject*> objects;
        for (const Limb& l : Figure()) {
            // The objects list has one entry per row of Figure(), in the same order, so the
            // parent's index finds its object directly.
            Transform* parent = l.parent < 0 ? nullptr : &objects[static_cast<size_t>(l.parent)]->transform();
            SceneObject* o = SceneObject::Create("limb", parent);
            if (l.parent < 0) {
                // The root has no parent, so its local pose is also its world pose.
                Placement root = FigureRoot(f);
                o->transform().SetLocalPosition(root.position);
                o->transform().SetLocalRotation(root.rotation);
            } else {
                o->transform().SetLocalPosition(l.local);
            }
            switch (l.kind) {
                case Kind::Box: {
                    auto* c = o->AddComponent<BoxCollider>();
                    c->size = l.dims;
                    c->center = l.center;
                    break;
                }
                case Kind::Sphere: {
                    auto* c = o->AddComponent<SphereCollider>();
                    c->radius = l.dims.x;
                    c->center = l.center;
                    break;
                }
                case Kind::Capsule: {
                    auto* c = o->AddComponent<CapsuleCollider>();
                    c->radius = l.dims.x;
                    c->height = l.dims.y;
                    c->direction = static_cast<int>(l.dims.z);
                    c->center = l.center;
                    break;
                }
            }
            o->AddComponent<RigidBody>()->mass = l.mass;
            objects.push_back(o);
        }
        // The joints come in a second pass: GetComponent below has to find the RigidBody that the
        // first pass added to the parent limb.
        for (size_t i = 0; i < Figure().size(); ++i) {
            const Limb& l = Figure()[i];
            if (l.parent < 0) continue;
            auto* j = objects[i]->AddComponent<ConfigurableJoint>();
            j->connectedBody = objects[static_cast<size_t>(l.parent)]->GetComponent<RigidBody>();
            // With position locked and rotation limited, each joint turns about the child's origin
            // but cannot pull apart. BareWorld expresses the same with linear limits of zero and
            // angular limits from the same constants.
            j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
            j->angularXMotion = j->angularYMotion = j->angularZMotion = ConfigurableJointMotion::Limited;
            j->lowAngularXLimit.limit = lowX;
            j->highAngularXLimit.limit = highX;
            j->angularYLimit.limit = limitY;
            j->angularZLimit.limit = limitZ;
        }
    }
    // Done while the timer is still paused, so this work is not charged to the first timed step.
    Physics::SyncTransforms();
}

// Picks out the pelvises as the only objects named "limb" that have no parent. The pelvis collider
// is centred on its limb, so this position can be compared with the origin of the bare body. main
// pairs the two lists by index, which relies on Walk visiting the figures in the order they were
// created.
std::vector<Vector3> EnginePelvises() {
    std::vector<Vector3> out;
    SceneManager::GetActiveScene().Walk([&](SceneObject& o) {
        if (o.name == "limb" && !o.transform().parent()) out.push_back(o.transform().position());
    });
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Bare Bullet, set up as our layer sets it up

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
// btQuaternion takes x, y, z and then w, the order used here.
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
btTransform Bt(const Placement& p) { return btTransform(Bt(p.rotation), Bt(p.position)); }

// Builds the whole bare world in its constructor and takes it apart in its destructor. The order
// of the members matters: the world keeps pointers to the dispatcher, broadphase, solver and
// configuration, so they are declared before it and destroyed after it.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Owns the shapes that statics and bodies only point to. Being declared before them, it is
    // destroyed after them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    // Not owning. The pelvises have depth 0 and the sort is stable, so they are stored in figure
    // order, as the comparison in main needs.
    std::vector<btRigidBody*> pelvises;

    // Makes a new shape for each call, keeps it in shapes and returns a plain pointer to it.
    // Callers must not delete the result.
    btCollisionShape* Shape(Kind kind, Vector3 dims) {
        switch (kind) {
            case Kind::Box: {
                Vector3 half = dims * 0.5f;
                auto box = std::make_unique<btBoxShape>(Bt(half));
                // The margin is a quarter of the smallest half extent, at most 0.04, so that thin
                // boxes do not get a margin out of proportion to their size. The box of size (0.1,
                // 0.05, 0.08) has a smallest half extent of 0.025 and gets 0.00625; a static box
                // with 0.25 would get 0.0625 and is held at 0.04.
                box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
                shapes.push_back(std::move(box));
                break;
            }
            case Kind::Sphere: shapes.push_back(std::make_unique<btSphereShape>(dims.x)); break;
            case Kind::Capsule: {
                // The height in dims includes both round ends, while Bullet wants only the length
                // between the centres of the caps. A radius of 0.05 and a height of 0.3 give 0.2.
                // A height below twice the radius gives 0, in effect a sphere.
                float r = dims.x, cylinder = std::max(dims.y, 2 * r) - 2 * r;
                // The plain btCapsuleShape stands along Y, which is direction 1.
                if (dims.z == 0) shapes.push_back(std::make_unique<btCapsuleShapeX>(r, cylinder));
                else shapes.push_back(std::make_unique<btCapsuleShape>(r, cylinder));
                break;
            }
        }
        return shapes.back().get();
    }

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // By default Bullet refreshes the bounds of every object in each step. With this off it
        // skips inactive ones, among them the static boxes put to sleep below.
        world.setForceUpdateAllAabbs(false);
        for (const StaticBox& b : Boxes()) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(Shape(Kind::Box, b.size));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->forceActivationState(ISLAND_SLEEPING);
            // Bullet multiplies the friction of the two touching objects by default, so 0.6 on
            // each side gives 0.36 at the contact.
            o->setFriction(0.6f);
            // The pose has to be set before the box is added, because adding computes its bounds
            // and a sleeping object does not get them refreshed by later steps.
            o->setWorldTransform(Bt(Placement{b.position, Quaternion::identity()}));
            // Static boxes are paired with everything except other static objects, so neighbouring
            // boxes cost no pair tests.
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            statics.push_back(std::move(o));
        }
        // Bodies enter parents first across the figures, as our layer orders them.
        struct Entry {
            int depth, figure, limb;
        };
        std::vector<Entry> order;
        for (int f = 0; f < 3; ++f)
            for (int i = 0; i < static_cast<int>(Figure().size()); ++i) order.push_back({Depth(i), f, i});
        // Must be stable: entries of equal depth keep their figure and limb order. The list begins
        // with the three pelvises, then limbs 1, 9 and 12 of figure 0, then the same limbs of
        // figure 1.
        std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.depth < b.depth; });

        // Bullet scales the velocity by (1 - damping) to the power of the step length, whereas the
        // factor wanted per step is 1 / (1 + 0.05 * step). Solving for the damping gives this
        // line: with a step of 0.02, 1 / 1.001 to the power of 50 is about 0.9512, so the damping
        // is about 0.0488.
        float angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * fixedStep), 1.0f / fixedStep);
        // Bodies are created in depth order but joints look them up by figure and limb, so bodies
        // and offsets are also filed under those two indices.
        std::vector<std::vector<btRigidBody*>> byFigure(3, std::vector<btRigidBody*>(Figure().size()));
        std::vector<std::vector<btTransform>> offsets(3, std::vector<btTransform>(Figure().size()));
        std::vector<std::vector<Placement>> poses;
        for (int f = 0; f < 3; ++f) poses.push_back(LimbPoses(f));
        for (const Entry& e : order) {
            const Limb& l = Figure()[static_cast<size_t>(e.limb)];
            btCollisionShape* shape = Shape(l.kind, l.dims);
            // Bullet places a body's origin at its centre of mass and centres the shape there. The
            // offset leads from the limb's origin to that point.
            btTransform offset(btQuaternion::getIdentity(), Bt(l.center));
            btVector3 inertia;
            shape->calculateLocalInertia(l.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(l.mass, nullptr, shape, inertia);
            info.m_friction = 0.6f;
            // These thresholds decide when a slow body may fall asleep, and so how much work the
            // later, settled steps still do. A value that differs from the engine's side would
            // skew the ratio.
            info.m_linearSleepingThreshold = 0.1f;
            info.m_angularSleepingThreshold = 0.15f;
            auto body = std::make_unique<btRigidBody>(info);
            btTransform t = Bt(poses[static_cast<size_t>(e.figure)][static_cast<size_t>(e.limb)]) * offset;
            body->setWorldTransform(t);
            // With no motion state, the constructor leaves both transforms at the identity.
            // setWorldTransform changes only the first, so the interpolated one is set by hand.
            body->setInterpolationWorldTransform(t);
            body->setDamping(0, angularDamping);
            // Comes after the pose is set, since adding the body computes its bounds, and after
            // setGravity, whose value the world hands to the body here.
            world.addRigidBody(body.get());
            byFigure[static_cast<size_t>(e.figure)][static_cast<size_t>(e.limb)] = body.get();
            offsets[static_cast<size_t>(e.figure)][static_cast<size_t>(e.limb)] = offset;
            if (l.parent < 0) pelvises.push_back(body.get());
            bodies.push_back(std::move(body));
        }
        for (int f = 0; f < 3; ++f)
            for (size_t i = 0; i < Figure().size(); ++i) {
                const Limb& l = Figure()[i];
                if (l.parent < 0) continue;
                auto p = static_cast<size_t>(l.parent);
                btTransform restChild = btTransform::getIdentity();
                // restChild is the identity, so the joint frame is the child limb's own origin and
                // axes at the start pose.
                btTransform jointWorld = Bt(poses[static_cast<size_t>(f)][i]) * restChild;
                btTransform restParent = Bt(poses[static_cast<size_t>(f)][p]).inverse() * jointWorld;
                // Bullet wants the joint frame relative to each body's centre of mass, so the limb
                // offsets are taken out again. For limb 3, centred at (-0.15, 0, 0), the frame
                // lies at (0.15, 0, 0) in the child. In the chest, (-0.2, 0.25, 0) minus the
                // centre (0, 0.15, 0) gives (-0.2, 0.1, 0).
                btTransform inChild = offsets[static_cast<size_t>(f)][i].inverse() * restChild;
                btTransform inParent = offsets[static_cast<size_t>(f)][p].inverse() * restParent;
                // The parent is body A and the child body B, matching inParent and inChild;
                // swapping one pair without the other would misplace the joint. The constraint
                // holds references to both bodies, so they have to outlive it.
                auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*byFigure[static_cast<size_t>(f)][p],
                                                                          *byFigure[static_cast<size_t>(f)][i],
                                                                          inParent, inChild, RO_XYZ);
                // Equal lower and upper limits lock an axis in Bullet.
                c->setLinearLowerLimit(btVector3(0, 0, 0));
                c->setLinearUpperLimit(btVector3(0, 0, 0));
                const float d = Mathf::Deg2Rad;
                // The limits are in degrees and Bullet takes radians: -30 to 60 about x becomes
                // about -0.524 to 1.047.
                c->setAngularLowerLimit(btVector3(lowX * d, -limitY * d, -limitZ * d));
                c->setAngularUpperLimit(btVector3(highX * d, limitY * d, limitZ * d));
                // Sets the share of a limit's error that is corrected in one step. Axes 0 to 2 are
                // the linear ones, 3 to 5 the angular ones.
                for (int axis = 0; axis < 6; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
                // The true turns off collision between the two linked bodies. The thigh's upper
                // end lies at -0.095 and the pelvis box reaches down to -0.1, so without it
                // contacts would push against the joint from the first step.
                world.addConstraint(c.get(), true);
                joints.push_back(std::move(c));
            }
    }
    // Runs before any member is destroyed, so the world lets go of everything while it still
    // exists. Joints go first because they refer to the bodies.
    ~BareWorld() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }
};

// ---------------------------------------------------------------------------------------------------------

double engineAllocationsPerStep = 0;
// Pelvis positions after the last iteration of each benchmark, in figure order.
std::vector<Vector3> engineEnd, bareEnd;

// Only the stepping loop is timed; building the world, reading the end positions and the reset
// happen with the timer paused.
void BM_StepThroughOurLayer(benchmark::State& state) {
    long long counted = 0, steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BuildEngineWorld();
        state.ResumeTiming();
        // The first steps of a world allocate (Bullet's pools, contact lists growing); count the rest.
        long long before = 0;
        for (int i = 0; i < stepsPerIteration; ++i) {
            // Read just before step 100 runs, so the difference covers steps 100 to 199. The steps
            // added below are the total minus the same half, which stays right for an odd total as
            // well.
            if (i == stepsPerIteration / 2) before = AllocationCounter::count();
            FrameLoop::RunFrame(fixedStep);
        }
        counted += AllocationCounter::count() - before;
        steps += stepsPerIteration - stepsPerIteration / 2;
        state.PauseTiming();
        // Has to come before the reset, while the figures are still in the scene.
        engineEnd = EnginePelvises();
        FrameLoop::Reset();
        // The next iteration begins with PauseTiming, which expects a running timer.
        state.ResumeTiming();
    }
    engineAllocationsPerStep = static_cast<double>(counted) / static_cast<double>(steps);
    // A plain total and not a rate: 5 iterations show as 1000 steps.
    state.counters["steps"] = benchmark::Counter(static_cast<double>(state.iterations()) * stepsPerIteration);
}
BENCHMARK(BM_StepThroughOurLayer)->Unit(benchmark::kMillisecond);

void BM_StepBareBullet(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<BareWorld>();
        state.ResumeTiming();
        // With zero substeps allowed, Bullet advances by exactly the time passed in, as one step,
        // and does not save up time or interpolate.
        for (int i = 0; i < stepsPerIteration; ++i) world->world.stepSimulation(fixedStep, 0, fixedStep);
        state.PauseTiming();
        bareEnd.clear();
        for (btRigidBody* p : world->pelvises) {
            btVector3 o = p->getWorldTransform().getOrigin();
            bareEnd.push_back({o.x(), o.y(), o.z()});
        }
        // Takes the world apart while the timer is paused; leaving it to the end of the scope
        // would put the teardown into the measured time.
        world.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = benchmark::Counter(static_cast<double>(state.iterations()) * stepsPerIteration);
}
BENCHMARK(BM_StepBareBullet)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratio: the median of repetitions when there are some
// (--benchmark_repetitions=5 steadies it on a busy machine), else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by the bare function name, without suffixes for options such as repetitions, so that
    // main can look up both benchmarks by their plain names.
    std::map<std::string, double> perIteration, median;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Later repetitions overwrite earlier ones, so without a median the last run counts.
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                perIteration[r.run_name.function_name] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                median[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        // The base class still prints its usual table.
        ConsoleReporter::ReportRuns(runs);
    }
    // A benchmark that did not run, for example because of a filter, yields 0 here, and main then
    // prints no ratio.
    double Time(const std::string& name) { return median.count(name) ? median[name] : perIteration[name]; }
};

}  // namespace

int main(int argc, char** argv) {
    AllocationCounter::RequireInstalled("bench_physics");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = reporter.Time("BM_StepThroughOurLayer");
    double bare = reporter.Time("BM_StepBareBullet");
    // Needs times from both benchmarks; a filtered run ends without the summary.
    if (ours > 0 && bare > 0) {
        std::printf("physics step ratio, our layer / bare Bullet: %.3f (target <= 1.25)\n", ours / bare);
        // Times arrive in milliseconds per iteration, the unit set at registration: 10 ms over 200
        // steps is 50 us per step.
        std::printf("our layer: %.1f us per step, bare Bullet: %.1f us per step\n",
                    ours * 1000.0 / stepsPerIteration, bare * 1000.0 / stepsPerIteration);
        std::printf("heap allocations per steady step through our layer: %.2f\n", engineAllocationsPerStep);
        // A check that both worlds simulate the same thing: the ratio means little if the figures
        // end up far apart. It takes the largest distance over the pairs present in both lists.
        float gap = 0;
        for (size_t i = 0; i < std::min(engineEnd.size(), bareEnd.size()); ++i)
            gap = std::max(gap, Vector3::Distance(engineEnd[i], bareEnd[i]));
        std::printf("largest gap between the two worlds' pelvises after %d steps: %g\n", stepsPerIteration,
                    static_cast<double>(gap));
    }
    benchmark::Shutdown();
    return 0;
}
