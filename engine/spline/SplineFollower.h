#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/spline/SplinePath.h"

namespace Engine {

// An offset from the path in the follower's own axes: x to the right of the direction of travel, y up,
// over the stretch of the path from start to end (fractions).
struct SplineOffsetKey {
    Vector2 offset;
    double start = 0;
    double end = 1;
};

// The offsets a follower keeps from its path; the keys covering the current position add up.
struct SplineOffsetModifier {
    std::vector<SplineOffsetKey> keys{SplineOffsetKey{}};

    Vector2 Evaluate(double position) const;
};

// Moves its object along a path every frame at followSpeed and keeps it at the offsets of its offset
// modifier, facing along the path (world up as up). Stops at either end.
class SplineFollower : public Behaviour {
public:
    Ref<SplinePath> spline;
    // World units per second of scaled time along the path; 0 stands still, negative goes back.
    float followSpeed = 1.0f;
    // Where it starts, 0..1.
    double startPosition = 0;
    SplineOffsetModifier offsetModifier;

    double position() const { return position_; }
    // Clamped to 0..1; places the object now.
    void SetPosition(double fraction);
    // The sideways offset: the x of the first offset key (0 without keys).
    float lateralOffset() const;
    // Writes the x of the first offset key; a follower without keys gets one (reported once).
    void SetLateralOffset(float x);
    // Places the object at the current position now.
    void Place();

    void Start() override;
    void Update() override;

private:
    SplinePath* Path();
    double position_ = 0;
    bool reportedPath_ = false;
    bool reportedKeys_ = false;
};

}  // namespace Engine
