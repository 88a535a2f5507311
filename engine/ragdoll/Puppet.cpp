#include "engine/ragdoll/Puppet.h"

#include <algorithm>

#include "engine/core/ActiveList.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/RagdollModule.h"

namespace Engine {

void Puppet::Awake() {
    targets_.reserve(muscles.size());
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
        targets_[i] = Pose{t->position(), t->rotation(), t->localPosition(), t->localRotation()};
    }
    captured_ = true;
}

void Puppet::FixedUpdate() {
    ApplyMode();
    if (!captured_) Capture();
    const float dt = Time::fixedDeltaTime();
    const float pin = effectivePinWeight(), muscle = effectiveMuscleWeight();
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
