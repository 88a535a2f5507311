/*
 * Adds a shake to the object's local transform and later puts back the placement recorded just
 * before it. ApplyShake first takes off the previous shake so that shakes do not pile up, and
 * OnDisable takes off the last one, since the hooks reach listeners through the list it has just
 * left.
 */
#include "engine/effects/ImpulseListener.h"

#include "engine/core/ActiveList.h"
#include "engine/core/Transform.h"
#include "engine/effects/EffectsModule.h"

namespace Engine {

void ImpulseListener::OnEnable() {
    EffectsModule::Install();
    EffectsModule::Listeners().Add(this);
}

void ImpulseListener::OnDisable() {
    EffectsModule::Listeners().Remove(this);
    RemoveShake();
}

void ImpulseListener::ApplyShake(Vector3 positionSignal, Vector3 rotationSignal) {
    RemoveShake();
    positionOffset_ = positionSignal * positionGain;
    rotationOffset_ = rotationSignal * rotationGain;
    if (positionOffset_ == Vector3::zero() && rotationOffset_ == Vector3::zero()) return;
    Transform& t = transform();
    basePosition_ = t.localPosition();
    baseRotation_ = t.localRotation();
    t.SetLocalPosition(basePosition_ + positionOffset_);
    t.SetLocalRotation(baseRotation_ * Quaternion::Euler(rotationOffset_));
    // Read back instead of reusing the sums, because RemoveShake tests for exact equality with
    // what the transform returns.
    shakenPosition_ = t.localPosition();
    shakenRotation_ = t.localRotation();
    applied_ = true;
}

void ImpulseListener::RemoveShake() {
    if (!applied_) return;
    applied_ = false;
    Transform& t = transform();
    // Only what nobody has moved since: a placement set after the shake wins.
    if (t.localPosition() == shakenPosition_) t.SetLocalPosition(basePosition_);
    // Tested apart from the position: a rotation set since the shake stays, while an untouched
    // position still goes back.
    if (t.localRotation() == shakenRotation_) t.SetLocalRotation(baseRotation_);
    positionOffset_ = rotationOffset_ = Vector3::zero();
}

}  // namespace Engine
