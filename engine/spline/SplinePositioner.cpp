/*
 * Places an object on a path at a given fraction, rewriting the transform only when that fraction
 * changes. Movement of the path itself therefore does not move the object until Apply runs again.
 */
#include "engine/spline/SplinePositioner.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {

void SplinePositioner::SetPosition(double fraction) {
    position = std::clamp(fraction, 0.0, 1.0);
    Apply();
}

void SplinePositioner::Apply() {
    SplinePath* path = spline.get();
    if (!path) {
        if (!reported_) {
            reported_ = true;
            Log::Error("SplinePositioner on '" + sceneObject().name + "' has no spline; it stays where it is");
        }
        return;
    }
    position = std::clamp(position, 0.0, 1.0);
    transform().SetPositionAndRotation(path->EvaluatePosition(position), path->EvaluateRotation(position));
    // Stored only after a successful placement, so without a spline Update tries again.
    applied_ = position;
}

void SplinePositioner::Start() { Apply(); }

void SplinePositioner::Update() {
    if (position != applied_) Apply();
}

}  // namespace Engine
