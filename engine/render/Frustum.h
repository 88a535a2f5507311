#pragma once
#include <array>
#include <cstdint>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/render/Matrix4x4.h"

namespace Engine {

// The six planes of a view volume, normals pointing inwards: left, right, bottom, top, near, far.
struct Frustum {
    std::array<Plane, 6> planes;
    // Each plane's normal with its signs dropped: a box's reach across the plane is its extents dotted with it.
    std::array<Vector3, 6> absNormals;

    // From a view-projection matrix that maps into GL clip space.
    static Frustum FromMatrix(const Matrix4x4& viewProjection);
    // Conservative: true when the box may touch the volume (a box beside a corner can pass).
    bool Intersects(const Bounds& b) const;
    // The same answer, sooner, for culling many boxes. `radius` is at least the box's half diagonal (see
    // CullRadius); `hint` names the plane to try first and is left at the one that left the box out, as a
    // box out of view one frame is most often out by the same plane the next.
    bool Intersects(const Bounds& b, float radius, uint8_t& hint) const {
        for (int k = 0; k < 6; ++k) {
            int i = hint + k;
            if (i >= 6) i -= 6;
            const Plane& p = planes[static_cast<size_t>(i)];
            const float d = p.GetDistanceToPoint(b.center);
            // The centre inside the plane: the box cannot be wholly outside it.
            if (d >= 0.0f) continue;
            // The sphere around the box wholly outside: so is the box. Otherwise the box decides.
            if (d < -radius) {
                hint = static_cast<uint8_t>(i);
                return false;
            }
            const Vector3& a = absNormals[static_cast<size_t>(i)];
            const float reach = a.x * b.extents.x + a.y * b.extents.y + a.z * b.extents.z;
            if (d < -reach) {
                hint = static_cast<uint8_t>(i);
                return false;
            }
        }
        return true;
    }
};

// A radius for Frustum::Intersects: the box's half diagonal, rounded up so that no box's reach across a
// plane exceeds it.
float CullRadius(const Bounds& b);

// The axis-aligned box around a box placed by an affine matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

}  // namespace Engine
