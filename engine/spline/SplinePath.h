#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

// A smooth path through control points (a centripetal Catmull-Rom curve, which does not loop or overshoot
// between unevenly spaced points). Positions on it are fractions from 0 at the first point to 1 at the last,
// spread by length: a fraction is proportional to the distance travelled along the path.
class SplinePath : public Component {
public:
    // In this object's local space, in order. Edits are picked up on the next evaluation.
    std::vector<Vector3> points;

    // World position at a fraction (clamped to 0..1). A path of one point is that point; of none, this object.
    Vector3 EvaluatePosition(double fraction) const;
    // World unit direction of travel at a fraction; this object's forward for a path of fewer than two points.
    Vector3 EvaluateDirection(double fraction) const;
    // Facing along the path with up as the up direction.
    Quaternion EvaluateRotation(double fraction, Vector3 up = Vector3::up()) const;
    // Length in world units (under a uniform scale of this object).
    double length() const;
    // The fraction reached by travelling distance world units from fraction from, clamped to 0..1.
    double Travel(double from, double distance) const;

private:
    void Refresh() const;
    Vector3 LocalAt(double parameter) const;  // parameter: segment index plus the fraction within it
    double ParameterAt(double fraction) const;

    mutable std::vector<Vector3> cached_;
    mutable std::vector<double> lengths_;  // cumulative local length at each sample
    mutable std::vector<Vector3> samples_;  // local position of each sample
    mutable bool built_ = false;
    mutable bool reported_ = false;
};

}  // namespace Engine
