#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Transform;

// A 4x4 matrix stored column by column (m[column * 4 + row]), the layout shaders read. Points are columns:
// a * b applies b first.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    // Perspective projection of the left-handed view space (z forward) onto GL clip space (z -1 at near,
    // +1 at far). fieldOfView is vertical, in degrees; aspect is width / height.
    static Matrix4x4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);
    // Orthographic projection of the box [left, right] x [bottom, top] x [nearPlane, farPlane] of view space.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // World to view space of an eye at position turned by rotation (its forward is view +z).
    static Matrix4x4 View(Vector3 position, Quaternion rotation);
    // The placement of a transform in the world, parents included.
    static Matrix4x4 LocalToWorld(const Transform& t);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    // A point: the full matrix with the perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    // A point under an affine matrix (no divide).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // A direction: the upper 3x3 only.
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 transpose() const;
    // The inverse; the identity for a singular matrix.
    Matrix4x4 inverse() const;
    bool operator==(const Matrix4x4& o) const;
};

}  // namespace Engine
