/*
 * Builds a box-shaped humanoid from one table of limbs, along with the clips and controller that
 * animate it. Build makes two sets of limbs under one root: a nested skeleton that the clips move,
 * and a flat set of rigid bodies held together by joints, each paired with its bone as a muscle of
 * the puppet. The clips and the controller are made once, on first use, and shared by every
 * humanoid. The limb order ties together the table, the colours, the enum and Humanoid::kLimbs, so
 * a change to one must be made in all.
 */
#include "engine/ragdoll/Humanoid.h"

#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/FallBehaviour.h"
#include "engine/ragdoll/PinningBehaviour.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {

namespace {

// One limb: its parent limb (-1 for none), its joint's place in the parent limb's space (the hips': in the
// root's), the box of its body, its mass and its joint's angular limits in degrees (x low and high, y, z).
struct Limb {
    // Index into kLimbTable, smaller than the limb's own index: Build fills its arrays in table
    // order and looks the parent up in them.
    int parent;
    Vector3 position;
    // Measured from the limb's joint. An upper leg's box is centred at -0.20 and 0.38 high, so it
    // spans -0.01 to -0.39 and ends just above the knee joint at -0.41.
    Vector3 boxCenter, boxSize;
    float mass;
    // Left at 0 for the hips, where Build doesn't read them because there is no parent to limit
    // against.
    float lowX, highX, limitY, limitZ;
};

// Rotation about x: negative swings a hanging limb forwards, positive backwards (and bends a knee); about
// z a positive turn lifts a right arm out sideways, a negative one a left arm.
constexpr Limb kLimbTable[15] = {
    /* hips          */ {-1, {0, 0.95f, 0}, {0, 0, 0}, {0.30f, 0.20f, 0.18f}, 10, 0, 0, 0, 0},
    /* rightUpLeg    */ {0, {0.10f, -0.07f, 0}, {0, -0.20f, 0}, {0.14f, 0.38f, 0.14f}, 7, -90, 60, 30, 40},
    /* rightKnee     */ {1, {0, -0.41f, 0}, {0, -0.19f, 0}, {0.12f, 0.36f, 0.12f}, 4, -5, 130, 5, 5},
    /* rightFoot     */ {2, {0, -0.39f, 0}, {0, -0.04f, 0.05f}, {0.11f, 0.08f, 0.24f}, 1.5f, -40, 40, 10, 10},
    /* leftUpLeg     */ {0, {-0.10f, -0.07f, 0}, {0, -0.20f, 0}, {0.14f, 0.38f, 0.14f}, 7, -90, 60, 30, 40},
    /* leftKnee      */ {4, {0, -0.41f, 0}, {0, -0.19f, 0}, {0.12f, 0.36f, 0.12f}, 4, -5, 130, 5, 5},
    /* leftFoot      */ {5, {0, -0.39f, 0}, {0, -0.04f, 0.05f}, {0.11f, 0.08f, 0.24f}, 1.5f, -40, 40, 10, 10},
    /* middleSpine   */ {0, {0, 0.13f, 0}, {0, 0.16f, 0}, {0.34f, 0.34f, 0.20f}, 10, -30, 50, 25, 25},
    /* head          */ {7, {0, 0.40f, 0}, {0, 0.12f, 0}, {0.22f, 0.24f, 0.22f}, 5, -40, 40, 60, 30},
    /* rightUpperArm */ {7, {0.24f, 0.30f, 0}, {0, -0.14f, 0}, {0.10f, 0.28f, 0.10f}, 2.5f, -170, 70, 60, 150},
    /* rightElbow    */ {9, {0, -0.30f, 0}, {0, -0.13f, 0}, {0.09f, 0.26f, 0.09f}, 1.5f, -140, 5, 10, 10},
    /* rightHand     */ {10, {0, -0.28f, 0}, {0, -0.06f, 0}, {0.08f, 0.12f, 0.05f}, 0.5f, -50, 50, 20, 30},
    /* leftUpperArm  */ {7, {-0.24f, 0.30f, 0}, {0, -0.14f, 0}, {0.10f, 0.28f, 0.10f}, 2.5f, -170, 70, 60, 150},
    /* leftElbow     */ {12, {0, -0.30f, 0}, {0, -0.13f, 0}, {0.09f, 0.26f, 0.09f}, 1.5f, -140, 5, 10, 10},
    /* leftHand      */ {13, {0, -0.28f, 0}, {0, -0.06f, 0}, {0.08f, 0.12f, 0.05f}, 0.5f, -50, 50, 20, 30},
};

// Shirt, trousers, skin and shoes.
constexpr Color kShirt{0.85f, 0.32f, 0.25f, 1}, kTrousers{0.25f, 0.30f, 0.55f, 1}, kSkin{0.95f, 0.76f, 0.62f, 1},
    kShoes{0.2f, 0.2f, 0.22f, 1};
// Indexed by limb, in the order of kLimbTable.
constexpr Color kLimbColor[15] = {kTrousers, kTrousers, kTrousers, kShoes, kTrousers, kTrousers, kShoes, kShirt,
                                  kSkin,     kShirt,    kShirt,    kSkin,  kShirt,    kShirt,    kSkin};

// Names for the table's rows, used by the clips; the values must follow the row order.
enum LimbIndex { Hips, RUpLeg, RKnee, RFoot, LUpLeg, LKnee, LFoot, Spine, Head, RArm, RElbow, RHand, LArm, LElbow, LHand };

// The limb's place in the skeleton as names joined by "/", from the hips down and without the
// root. It climbs the parents and puts each name in front: RFoot (3) goes through 2, 1 and 0,
// giving the names of limbs 0/1/2/3. Build nests the bones the same way, so a curve's path leads
// to its bone.
std::string PathOf(int limb) {
    std::string path(Humanoid::kLimbs[static_cast<size_t>(limb)]);
    for (int p = kLimbTable[limb].parent; p >= 0; p = kLimbTable[p].parent)
        path = std::string(Humanoid::kLimbs[static_cast<size_t>(p)]) + "/" + path;
    return path;
}

// The joint's place in the root's space, summed up the parent chain. Adding offsets is enough
// because no limb is given a rotation at rest. For the head: 0.40 + 0.13 + 0.95 = 1.48.
Vector3 RestPosition(int limb) {
    Vector3 p;
    for (int l = limb; l >= 0; l = kLimbTable[l].parent) p += kLimbTable[l].position;
    return p;
}

// A curve through (time, value) keys with smooth tangents.
AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
    AnimationCurve c;
    // All keys go in before the tangents are smoothed, since a tangent depends on the neighbouring
    // keys.
    for (auto [t, v] : keys) c.AddKey(t, v);
    c.SmoothTangents();
    return c;
}

// Fills a clip owned by the caller; each call returns the builder so that curves and events can be
// chained.
struct ClipBuilder {
    AnimationClip& clip;
    ClipBuilder& Curve(int limb, AnimatedProperty p, std::initializer_list<std::pair<float, float>> keys) {
        clip.curves.push_back({PathOf(limb), p, Keys(keys)});
        return *this;
    }
    ClipBuilder& Event(float time, const char* method) {
        clip.events.push_back({time, method});
        return *this;
    }
};

std::unique_ptr<AnimationClip> MakeClip(const char* name, void (*fill)(ClipBuilder&)) {
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(name);
    ClipBuilder b{*clip};
    fill(b);
    // Prepared only after fill has added every curve and event.
    clip->Prepare();
    return clip;
}

using P = AnimatedProperty;

// The hips move around 0.95, their height in kLimbTable; a change there must be carried into the
// clips that move them. First and last keys are equal, so a repeat doesn't jump.
void FillIdle(ClipBuilder& b) {
    b.Curve(Hips, P::PositionY, {{0, 0.95f}, {1, 0.945f}, {2, 0.95f}})
        .Curve(Spine, P::RotationX, {{0, 2}, {1, 4}, {2, 2}})
        .Curve(RArm, P::RotationZ, {{0, 4}, {1, 6}, {2, 4}})
        .Curve(LArm, P::RotationZ, {{0, -4}, {1, -6}, {2, -4}});
}

// One cycle is two steps, with the left leg half a second behind the right. A knee bends most
// while its leg swings forwards: the right thigh goes from 25 to -25 between 0.5 and 1, and its
// knee reaches 50 at 0.75. Each arm swings against the leg on its own side, and the hips rise
// twice, as the legs pass each other.
void FillWalk(ClipBuilder& b) {
    b.Curve(Hips, P::PositionY, {{0, 0.95f}, {0.25f, 0.975f}, {0.5f, 0.95f}, {0.75f, 0.975f}, {1, 0.95f}})
        .Curve(RUpLeg, P::RotationX, {{0, -25}, {0.5f, 25}, {1, -25}})
        .Curve(LUpLeg, P::RotationX, {{0, 25}, {0.5f, -25}, {1, 25}})
        .Curve(RKnee, P::RotationX, {{0, 5}, {0.5f, 10}, {0.75f, 50}, {1, 5}})
        .Curve(LKnee, P::RotationX, {{0, 10}, {0.25f, 50}, {0.5f, 5}, {1, 10}})
        .Curve(Spine, P::RotationX, {{0, 5}, {1, 5}})
        .Curve(RArm, P::RotationX, {{0, 20}, {0.5f, -20}, {1, 20}})
        .Curve(LArm, P::RotationX, {{0, -20}, {0.5f, 20}, {1, -20}})
        .Curve(RElbow, P::RotationX, {{0, -15}, {1, -15}})
        .Curve(LElbow, P::RotationX, {{0, -15}, {1, -15}});
}

// The arm is raised to -140 by 0.25 and comes down to -40 at 0.45. The two events bracket that
// stroke, from just before the top to partway through the return.
void FillAttack(ClipBuilder& b) {
    b.Curve(RArm, P::RotationX, {{0, 0}, {0.25f, -140}, {0.45f, -40}, {0.8f, 0}})
        .Curve(Spine, P::RotationX, {{0, 0}, {0.25f, -8}, {0.45f, 15}, {0.8f, 0}})
        .Event(0.2f, "SetCanWhipTrue")
        .Event(0.6f, "SetCanWhipFalse");
}

// The arms stay raised sideways, with mirrored signs for left and right. The peak of 140 is within
// the upper arms' z limit of 150, so the bodies can follow.
void FillCheer(ClipBuilder& b) {
    b.Curve(Hips, P::PositionY, {{0, 0.95f}, {0.5f, 1.0f}, {1, 0.95f}})
        .Curve(RArm, P::RotationZ, {{0, 120}, {0.5f, 140}, {1, 120}})
        .Curve(LArm, P::RotationZ, {{0, -120}, {0.5f, -140}, {1, -120}})
        .Curve(RElbow, P::RotationX, {{0, -20}, {1, -20}})
        .Curve(LElbow, P::RotationX, {{0, -20}, {1, -20}});
}

// Ends bowed with the arms bent up, away from the starting pose, unlike the other clips, which
// return to their first values.
void FillLose(ClipBuilder& b) {
    b.Curve(Spine, P::RotationX, {{0, 0}, {1, 25}})
        .Curve(RArm, P::RotationX, {{0, 0}, {1, -120}})
        .Curve(LArm, P::RotationX, {{0, 0}, {1, -120}})
        .Curve(RElbow, P::RotationX, {{0, 0}, {1, -110}})
        .Curve(LElbow, P::RotationX, {{0, 0}, {1, -110}});
}

// The clips are declared before the controller, so they exist when the constructor body takes
// their raw pointers, and they are destroyed after it.
struct Assets {
    std::unique_ptr<AnimationClip> idle = MakeClip("HumanoidIdle", FillIdle);
    std::unique_ptr<AnimationClip> walk = MakeClip("HumanoidWalk", FillWalk);
    std::unique_ptr<AnimationClip> attack = MakeClip("HumanoidAttack", FillAttack);
    std::unique_ptr<AnimationClip> cheer = MakeClip("HumanoidCheer", FillCheer);
    std::unique_ptr<AnimationClip> lose = MakeClip("HumanoidLose", FillLose);
    AnimatorController controller;

    Assets() {
        using M = AnimatorConditionMode;
        auto& c = controller;
        c.SetName("Humanoid");
        // Forward and Attack keep the value they are given; the other three are triggers for
        // one-off changes.
        c.parameters = {{"Forward", AnimatorParameterType::Float},
                        {"Attack", AnimatorParameterType::Bool},
                        {"Dancing", AnimatorParameterType::Trigger},
                        {"Win", AnimatorParameterType::Trigger},
                        {"Lose", AnimatorParameterType::Trigger}};
        c.states = {{"Idle", idle.get(), true, 1},
                    {"Walk", walk.get(), true, 1},
                    {"Attack", attack.get(), false, 1},
                    {"Cheer", cheer.get(), true, 1},
                    {"Lose", lose.get(), false, 1}};
        c.defaultState = "Idle";
        // The first three rows name no source state and apply from any state; Cheer and Lose are
        // left only through them. At a Forward of exactly 0.1 neither Idle nor Walk gives way to
        // the other. Attack has no condition for leaving and goes back to Idle when its clip has
        // run; if the Attack bool is still set there, it starts again.
        c.transitions = {
            {"", true, "Cheer", {{"Dancing", M::If}}, false, 1, 0.2f},
            {"", true, "Cheer", {{"Win", M::If}}, false, 1, 0.2f},
            {"", true, "Lose", {{"Lose", M::If}}, false, 1, 0.2f},
            {"Idle", false, "Walk", {{"Forward", M::Greater, 0.1f}}, false, 1, 0.2f},
            {"Walk", false, "Idle", {{"Forward", M::Less, 0.1f}}, false, 1, 0.2f},
            {"Idle", false, "Attack", {{"Attack", M::If}}, false, 1, 0.1f},
            {"Walk", false, "Attack", {{"Attack", M::If}}, false, 1, 0.1f},
            {"Attack", false, "Idle", {}, true, 1, 0.1f},
        };
        c.Prepare();
    }
};

// Built on the first call and kept until the program ends, so pointers to the clips and the
// controller stay valid meanwhile.
Assets& humanoidAssets() {
    static Assets a;
    return a;
}

}  // namespace

// The one shared controller: a change made through this reference reaches every humanoid.
AnimatorController& Humanoid::Controller() { return humanoidAssets().controller; }
AnimationClip& Humanoid::IdleClip() { return *humanoidAssets().idle; }
AnimationClip& Humanoid::WalkClip() { return *humanoidAssets().walk; }
AnimationClip& Humanoid::AttackClip() { return *humanoidAssets().attack; }
AnimationClip& Humanoid::CheerClip() { return *humanoidAssets().cheer; }
AnimationClip& Humanoid::LoseClip() { return *humanoidAssets().lose; }

SceneObject* Humanoid::Build(Transform* parent) {
    // Lives until the function returns, so it spans the fields that are set after their components
    // are added.
    SceneObject::ActivationBatch batch;
    SceneObject* root = SceneObject::Create("Humanoid", parent);
    root->AddComponent<Animator>()->controller = &Controller();

    Transform* bones[15] = {};
    for (int i = 0; i < 15; ++i) {
        const Limb& l = kLimbTable[i];
        // The parent's bone is already there, as parents come first in the table.
        Transform* up = l.parent < 0 ? &root->transform() : bones[l.parent];
        SceneObject* bone = SceneObject::Create(std::string(kLimbs[static_cast<size_t>(i)]), up);
        bone->transform().SetLocalPosition(l.position);
        bones[i] = &bone->transform();
        // The visible box: a child, so that the limb itself keeps a scale of 1 for its animation.
        SceneObject* mesh = SceneObject::Create(std::string(kLimbs[static_cast<size_t>(i)]) + "Mesh", bones[i]);
        // Same centre and size as the limb's BoxCollider below, so what is seen matches what
        // collides.
        mesh->transform().SetLocalPosition(l.boxCenter);
        mesh->transform().SetLocalScale(l.boxSize);
        mesh->AddComponent<MeshRenderer>(PrimitiveType::Cube)->SetColor(kLimbColor[i]);
    }

    SceneObject* puppetObject = SceneObject::Create("Puppet", &root->transform());
    auto* puppet = puppetObject->AddComponent<Puppet>();
    puppet->targetRoot = &root->transform();
    RigidBody* bodies[15] = {};
    for (int i = 0; i < 15; ++i) {
        const Limb& l = kLimbTable[i];
        SceneObject* limb = SceneObject::Create(std::string(kLimbs[static_cast<size_t>(i)]), &puppetObject->transform());
        // The bodies are all direct children of the puppet object, not nested like the bones, so
        // each needs its full offset from the root. This starts every body exactly on its bone.
        limb->transform().SetLocalPosition(RestPosition(i));
        auto* body = limb->AddComponent<RigidBody>();
        body->mass = l.mass;
        body->angularDrag = 0.5f;
        auto* box = limb->AddComponent<BoxCollider>();
        box->center = l.boxCenter;
        box->size = l.boxSize;
        auto* joint = limb->AddComponent<ConfigurableJoint>();
        if (l.parent >= 0) {
            joint->connectedBody = bodies[l.parent];
            // The joint can't pull apart, only turn within the table's limits. An elbow, for
            // example, turns about x from -140 to 5.
            joint->xMotion = joint->yMotion = joint->zMotion = ConfigurableJointMotion::Locked;
            joint->angularXMotion = joint->angularYMotion = joint->angularZMotion = ConfigurableJointMotion::Limited;
            joint->lowAngularXLimit.limit = l.lowX;
            joint->highAngularXLimit.limit = l.highX;
            joint->angularYLimit.limit = l.limitY;
            joint->angularZLimit.limit = l.limitZ;
        }
        // The hips' joint holds them to nothing: every motion is free.
        bodies[i] = body;
        // Pairs the body with the bone it is to follow; muscles end up in table order, hips first.
        puppet->muscles.push_back({body, bones[i]});
    }

    SceneObject* behaviours = SceneObject::Create("Behaviours", &root->transform());
    auto* pinning = behaviours->AddComponent<PinningBehaviour>();
    pinning->puppet = puppet;
    // Set here explicitly; it is the same component that FallBehaviour::Awake would find, since
    // both sit on this object.
    behaviours->AddComponent<FallBehaviour>()->pinning = pinning;
    return root;
}

}  // namespace Engine
