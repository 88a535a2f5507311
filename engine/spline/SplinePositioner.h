#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplinePath.h"

namespace Engine {

// Places its object on a path at a fraction of it, facing along the path (world up as up).
class SplinePositioner : public Behaviour {
public:
    Ref<SplinePath> spline;
    // 0 at the path's start, 1 at its end. Set it directly (applied on the next Update) or through
    // SetPosition (applied at once, which is what a tween's setter wants).
    double position = 0;

    // Clamped to 0..1; places the object now.
    void SetPosition(double fraction);
    // Places the object at position now.
    void Apply();

    void Start() override;
    void Update() override;

private:
    double applied_ = -1;
    bool reported_ = false;
};

}  // namespace Engine
