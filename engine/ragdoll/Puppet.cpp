#include "engine/ragdoll/Puppet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ActiveList.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/RagdollModule.h"

namespace Engine {

void Puppet::Awake() {
    targets_.reserve(muscles.size());
    restTargets_.reserve(muscles.size());
    restOffsets_.reserve(muscles.size());
    placedTargets_.reserve(muscles.size());
    ApplyMode();
}

void Puppet::OnEnable() {
    RagdollModule::Install();
    RagdollModule::Puppets().Add(this);
}

void Puppet::OnDisable() {
    RestoreAnimatedPose();
    RagdollModule::Puppets().Remove(this);
}

void Puppet::SetMode(PuppetMode m) {
    mode = m;
    ApplyMode();
}

void Puppet::SetBehaviourWeights(float pin, float muscle) {
    pinScale_ = Mathf::Clamp01(pin);
    muscleScale_ = Mathf::Clamp01(muscle);
}

void Puppet::MoveTargetRoot(Vector3 offset) {
    Transform* root = targetRoot.get();
    if (!root) return;
    root->SetPosition(root->position() + offset);
    // Bodies below the root stay where they are in the world.
    if (transform().IsChildOf(*root)) transform().SetPosition(transform().position() - offset);
    for (auto& t : targets_) t.position += offset;
}

RigidBody* Puppet::hips() const { return muscles.empty() ? nullptr : muscles.front().body.get(); }

Vector3 Puppet::targetPosition(int i) const {
    return i >= 0 && i < static_cast<int>(targets_.size()) ? targets_[static_cast<size_t>(i)].position : Vector3{};
}

Quaternion Puppet::targetRotation(int i) const {
    return i >= 0 && i < static_cast<int>(targets_.size()) ? targets_[static_cast<size_t>(i)].rotation
                                                           : Quaternion::identity();
}

void Puppet::ApplyMode() {
    if (modeApplied_ && appliedMode_ == mode) return;
    // Only a change of mode touches the bodies' kinematic flags, so a limb that game code holds kinematic
    // (an enemy hanging from the whip by one hand) stays so.
    for (auto& m : muscles)
        if (RigidBody* b = m.body.get()) b->isKinematic = mode == PuppetMode::Kinematic;
    appliedMode_ = mode;
    modeApplied_ = true;
}

void Puppet::Capture() {
    targets_.resize(muscles.size());
    for (size_t i = 0; i < muscles.size(); ++i) {
        Transform* t = muscles[i].target.get();
        if (!t) continue;
        const Pose now{t->position(), t->rotation(), t->localPosition(), t->localRotation()};
        Pose& was = targets_[i];
        if (!(now.position == was.position) || !(now.rotation == was.rotation)) targetsMoved_ = true;
        was = now;
    }
    captured_ = true;
}

namespace {
// Below these a driven body counts as still: an idle's breathing moves slower.
constexpr float kStillSpeed = 0.05f;       // units per second
constexpr float kStillTurn = 10.0f;        // degrees per second
// A sleeping body follows its bone once the bone has moved this far (units) or turned this much (the cosine
// of half of half a degree, as quaternions measure it) since the body was last put in place: a driven body
// strays as far from its bone by itself.
constexpr float kPlaceDistance = 0.001f;
constexpr float kPlaceCos = 0.999998f;
}  // namespace

bool Puppet::CouldSleep(float pin, float muscle) const {
    return canSleep && (mode == PuppetMode::Kinematic || (pin >= 1 && muscle >= 1));
}

// A kinematic body's velocity is that of its last move. A limb held off its pose (a foot caught on the
// ground) still counts: it sleeps where it is held, as the drive would keep it.
bool Puppet::StillNow() const {
    const bool kinematic = mode == PuppetMode::Kinematic;
    for (size_t i = 0; i < muscles.size(); ++i) {
        RigidBody* b = muscles[i].body.get();
        if (!b || !muscles[i].target) continue;
        if (b->isKinematic != kinematic || b->pushPending() || b->velocity().magnitude() >= kStillSpeed ||
            b->angularVelocity().magnitude() >= kStillTurn)
            return false;
    }
    return true;
}

bool Puppet::StaysAsleep() const {
    if (!CouldSleep(effectivePinWeight(), effectiveMuscleWeight()) || mode != restMode_ ||
        effectivePinWeight() != restPin_ || effectiveMuscleWeight() != restMuscle_)
        return false;
    const bool kinematic = mode == PuppetMode::Kinematic;
    // Its object moved (a walk): the bodies are carried with it and must be driven.
    if (!(transform().position() == restPosition_) || !(transform().rotation() == restRotation_)) return false;
    for (size_t i = 0; i < muscles.size(); ++i) {
        RigidBody* b = muscles[i].body.get();
        if (!b || !muscles[i].target) continue;
        if (b->isKinematic != kinematic || b->pushPending() || !b->IsSleeping()) return false;
        const Pose& now = targets_[i];
        const Pose& rest = restTargets_[i];
        if (Vector3::Distance(now.position, rest.position) > wakeDistance ||
            Quaternion::Angle(now.rotation, rest.rotation) > wakeAngle)
            return false;
    }
    return true;
}

void Puppet::SleepBodies() {
    restOffsets_.resize(muscles.size());
    for (size_t i = 0; i < muscles.size(); ++i) {
        RigidBody* b = muscles[i].body.get();
        if (!b) continue;
        const Quaternion inverse = Quaternion::Inverse(targets_[i].rotation);
        restOffsets_[i].position = inverse * (b->position() - targets_[i].position);
        restOffsets_[i].rotation = inverse * b->rotation();
        b->Sleep();
    }
    restTargets_ = targets_;
    placedTargets_ = targets_;
    targetsMoved_ = false;
    restMode_ = mode;
    restPin_ = effectivePinWeight();
    restMuscle_ = effectiveMuscleWeight();
    restPosition_ = transform().position();
    restRotation_ = transform().rotation();
    asleep_ = true;
    stillTime_ = 0;
}

void Puppet::PlaceSleepingBodies() {
    targetsMoved_ = false;
    for (size_t i = 0; i < muscles.size(); ++i) {
        RigidBody* b = muscles[i].body.get();
        if (!b || !muscles[i].target) continue;
        const Pose& goal = targets_[i];
        // A bone that has hardly moved since its body was last put in place leaves the body where it is.
        Pose& placed = placedTargets_[i];
        if (Vector3::Distance(goal.position, placed.position) < kPlaceDistance &&
            std::fabs(Quaternion::Dot(goal.rotation, placed.rotation)) > kPlaceCos)
            continue;
        placed = goal;
        b->PlaceAsleep(goal.position + goal.rotation * restOffsets_[i].position, goal.rotation * restOffsets_[i].rotation);
    }
}

void Puppet::WakeBodies() {
    for (auto& m : muscles)
        if (RigidBody* b = m.body.get()) b->WakeUp();
    asleep_ = false;
    stillTime_ = 0;
}

void Puppet::FixedUpdate() {
    ApplyMode();
    if (!captured_) Capture();
    const float dt = Time::fixedDeltaTime();
    const float pin = effectivePinWeight(), muscle = effectiveMuscleWeight();
    if (asleep_) {
        if (StaysAsleep()) {
            if (targetsMoved_) PlaceSleepingBodies();
            return;
        }
        WakeBodies();
    }
    if (CouldSleep(pin, muscle) && StillNow()) {
        stillTime_ += dt;
        if (stillTime_ >= sleepDelay) {
            SleepBodies();
            return;
        }
    } else {
        stillTime_ = 0;
    }
    for (size_t i = 0; i < muscles.size(); ++i) {
        RigidBody* b = muscles[i].body.get();
        if (!b || !muscles[i].target) continue;
        const Pose& goal = targets_[i];
        if (mode == PuppetMode::Kinematic) {
            b->MovePosition(goal.position);
            b->MoveRotation(goal.rotation);
            continue;
        }
        if (b->isKinematic) continue;
        if (pin > 0) {
            Vector3 v = b->velocity();
            Vector3 wanted = (goal.position - b->position()) / dt;
            b->SetVelocity(v + (wanted - v) * pin);
        }
        if (muscle > 0) {
            float angle = 0;
            Vector3 axis;
            (goal.rotation * Quaternion::Inverse(b->rotation())).ToAngleAxis(angle, axis);
            if (angle > 180) angle -= 360;
            Vector3 w = b->angularVelocity();
            Vector3 wanted = axis * (angle / dt);
            b->SetAngularVelocity(w + (wanted - w) * muscle);
        }
    }
}

void Puppet::CaptureAndShow() {
    Capture();
    // A fully pinned puppet shows its animation as it is; as the pins let go, the bones show the bodies.
    float show = mode == PuppetMode::Kinematic ? 0.0f : 1.0f - effectivePinWeight() * effectiveMuscleWeight();
    shown_ = false;
    if (show <= 0) return;
    for (size_t i = 0; i < muscles.size(); ++i) {
        RigidBody* b = muscles[i].body.get();
        Transform* t = muscles[i].target.get();
        if (!b || !t) continue;
        const Pose& animated = targets_[i];
        t->SetPosition(Vector3::Lerp(animated.position, b->position(), show));
        t->SetRotation(Quaternion::Slerp(animated.rotation, b->rotation(), show));
    }
    shown_ = true;
}

void Puppet::RestoreAnimatedPose() {
    if (!shown_) return;
    shown_ = false;
    for (size_t i = 0; i < muscles.size() && i < targets_.size(); ++i) {
        if (Transform* t = muscles[i].target.get()) {
            t->SetLocalPosition(targets_[i].localPosition);
            t->SetLocalRotation(targets_[i].localRotation);
        }
    }
}

}  // namespace Engine
