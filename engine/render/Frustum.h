#pragma once
#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/render/Matrix4x4.h"

namespace Engine {

// The six planes of a view volume, normals pointing inwards: left, right, bottom, top, near, far.
struct Frustum {
    std::array<Plane, 6> planes;

    // From a view-projection matrix that maps into GL clip space.
    static Frustum FromMatrix(const Matrix4x4& viewProjection);
    // Conservative: true when the box may touch the volume (a box beside a corner can pass).
    bool Intersects(const Bounds& b) const;
};

// The axis-aligned box around a box placed by an affine matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

}  // namespace Engine
