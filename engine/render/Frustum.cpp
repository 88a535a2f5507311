/*
 * Builds the planes of a view volume from a matrix and tests boxes against them, with helpers that
 * give a box's cull radius and carry a box through a matrix.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace Engine {

Frustum Frustum::FromMatrix(const Matrix4x4& vp) {
    // Each plane is row 3 plus or minus a row of the matrix.
    auto row = [&](int r) { return std::array<float, 4>{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    auto w = row(3);
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        // i / 2 picks the axis and the parity the side: i = 3 is row 3 minus row 1, the top plane.
        auto r = row(i / 2);
        float s = (i % 2 == 0) ? 1.0f : -1.0f;
        Vector3 n(w[0] + s * r[0], w[1] + s * r[1], w[2] + s * r[2]);
        float d = w[3] + s * r[3];
        float len = n.magnitude();
        if (len < 1e-20f) len = 1;
        f.planes[static_cast<size_t>(i)].normal = n / len;
        f.planes[static_cast<size_t>(i)].distance = d / len;
        const Vector3& u = f.planes[static_cast<size_t>(i)].normal;
        f.absNormals[static_cast<size_t>(i)] = Vector3(std::fabs(u.x), std::fabs(u.y), std::fabs(u.z));
    }
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const Plane& p : planes) {
        float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                      std::fabs(p.normal.z) * b.extents.z;
        // With normal (0.6, 0.8, 0) and extents (1, 2, 3) the reach is 2.2, so a centre at -2.5 is
        // out and one at -2 is not.
        if (p.GetDistanceToPoint(b.center) < -reach) return false;
    }
    return true;
}

float CullRadius(const Bounds& b) {
    // A unit normal's length is 1 only to rounding, and so is the reach worked out across it.
    return b.extents.magnitude() * 1.0001f;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Bounds out;
    out.center = m.MultiplyPoint3x4(local.center);
    // Absolute values give the farthest corner on each axis: extents of 1 turned 45 degrees about
    // z become 1.414 in x and y.
    for (int r = 0; r < 3; ++r)
        out.extents[r] = std::fabs(m.at(r, 0)) * local.extents.x + std::fabs(m.at(r, 1)) * local.extents.y +
                         std::fabs(m.at(r, 2)) * local.extents.z;
    return out;
}

}  // namespace Engine
