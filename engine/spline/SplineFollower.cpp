/*
 * Keeps a fraction along a path and writes the object's world position and rotation from it.
 * Start, SetPosition and Update all end in Place, so a transform changed by other means lasts only
 * until the next placement. Without a path nothing is moved.
 */
#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Engine {

// Both ends of a key are inclusive: keys over 0..0.5 and 0.5..1 both count at exactly 0.5.
Vector2 SplineOffsetModifier::Evaluate(double position) const {
    Vector2 sum;
    for (const SplineOffsetKey& k : keys)
        if (position >= k.start && position <= k.end) sum += k.offset;
    return sum;
}

SplinePath* SplineFollower::Path() {
    SplinePath* path = spline.get();
    if (!path && !reportedPath_) {
        reportedPath_ = true;
        Log::Error("SplineFollower on '" + sceneObject().name + "' has no spline; it stays where it is");
    }
    return path;
}

void SplineFollower::SetPosition(double fraction) {
    position_ = std::clamp(fraction, 0.0, 1.0);
    Place();
}

float SplineFollower::lateralOffset() const {
    return offsetModifier.keys.empty() ? 0.0f : offsetModifier.keys.front().offset.x;
}

void SplineFollower::SetLateralOffset(float x) {
    if (offsetModifier.keys.empty()) {
        if (!reportedKeys_) {
            reportedKeys_ = true;
            Log::Error("SplineFollower on '" + sceneObject().name +
                       "' has no offset key to steer with; it gets one over the whole path");
        }
        offsetModifier.keys.push_back(SplineOffsetKey{});
    }
    // Further keys still add to this x, and it has no effect outside the first key's own stretch.
    offsetModifier.keys.front().offset.x = x;
}

void SplineFollower::Place() {
    SplinePath* path = Path();
    if (!path) return;
    Quaternion facing = path->EvaluateRotation(position_);
    Vector2 offset = offsetModifier.Evaluate(position_);
    Vector3 at = path->EvaluatePosition(position_) + facing * Vector3{offset.x, offset.y, 0};
    transform().SetPositionAndRotation(at, facing);
}

void SplineFollower::Start() {
    // Read only here, so a later change to startPosition moves nothing.
    position_ = std::clamp(startPosition, 0.0, 1.0);
    Place();
}

void SplineFollower::Update() {
    SplinePath* path = Path();
    if (!path) return;
    // At speed 2, a 0.5 s frame on a path 10 units long adds 0.1 to the fraction.
    if (followSpeed != 0.0f) position_ = path->Travel(position_, static_cast<double>(followSpeed) * Time::deltaTime());
    Place();
}

}  // namespace Engine
