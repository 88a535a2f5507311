#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Shakes its object (a camera's) with the impulses of every ImpulseSource: after LateUpdate it adds the
// shake to the local position and rotation, and takes it off again before the next frame's Update, so
// other code always sees and moves the object without the shake.
class ImpulseListener : public Behaviour {
public:
    // Units of displacement and degrees of turn, per unit of impulse, at the peak.
    float positionGain = 0.05f;
    float rotationGain = 1.0f;

    // The shake on the object now: local displacement, and Euler angles in degrees.
    Vector3 positionOffset() const { return positionOffset_; }
    Vector3 rotationOffset() const { return rotationOffset_; }

    void OnEnable() override;
    void OnDisable() override;

    // Engine internals, for the frame hooks: the summed impulse signal of this frame (before gains), and
    // taking the shake off again.
    void ApplyShake(Vector3 positionSignal, Vector3 rotationSignal);
    void RemoveShake();

private:
    bool applied_ = false;
    // What the object had before the shake, and what the shake left on it.
    Vector3 basePosition_, shakenPosition_;
    Quaternion baseRotation_, shakenRotation_;
    Vector3 positionOffset_, rotationOffset_;
};

}  // namespace Engine
