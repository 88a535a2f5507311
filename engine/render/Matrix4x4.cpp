/*
 * Builds the placement and projection matrices used for drawing and applies them to points and
 * directions. The factories start from the identity that a default Matrix4x4 holds and overwrite
 * just the entries they need, so untouched entries matter. Storage is by column: m[0..2], m[4..6]
 * and m[8..10] are the images of the x, y and z axes, and m[12..14] is the translation.
 * LocalToWorld chains TRS matrices up through the parents and keeps each result in a cache on the
 * transform.
 */
#include "engine/render/Matrix4x4.h"

#include <cmath>
#include <cstring>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace Engine {

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r;
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

// The columns of a rotation matrix are the turned unit axes, so turning the three axes gives the
// whole 3x3 part.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    Matrix4x4 r;
    Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
    r.m[0] = x.x; r.m[1] = x.y; r.m[2] = x.z;
    r.m[4] = y.x; r.m[5] = y.y; r.m[6] = y.z;
    r.m[8] = z.x; r.m[9] = z.y; r.m[10] = z.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Gives T * R * S without two full products: scaling on the right multiplies whole columns of R,
// and the translation on the left just fills the last column.
Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    for (int i = 0; i < 3; ++i) {
        r.m[i] *= s.x;
        r.m[4 + i] *= s.y;
        r.m[8 + i] *= s.z;
    }
    r.m[12] = p.x;
    r.m[13] = p.y;
    r.m[14] = p.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
    // Cotangent of half the vertical angle: 90 degrees gives t = 1, so a point at view (0, 5, 5)
    // lands on the top edge, y / w = 1.
    float t = 1.0f / std::tan(fov * 0.5f * Mathf::Deg2Rad);
    Matrix4x4 r;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // With n = 1 and f = 3 these two entries are 2 and -3. View z = 1 gives -1 / 1 = -1, and z = 3
    // gives 3 / 3 = 1. Equal planes would divide by zero.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    // Puts view z into w, so the later divide shrinks things with distance. The identity's 1 in
    // the corner must go, or w would be z + 1.
    r.at(3, 2) = 1.0f;
    r.at(3, 3) = 0.0f;
    return r;
}

// Each axis is scaled and shifted so that its range becomes -1 to 1. For n = 0 and f = 10, z maps
// to 0.2 * z - 1. The bottom row stays that of the identity, so w stays 1.
Matrix4x4 Matrix4x4::Ortho(float l, float r_, float b, float t, float n, float f) {
    Matrix4x4 r;
    r.at(0, 0) = 2.0f / (r_ - l);
    r.at(1, 1) = 2.0f / (t - b);
    r.at(2, 2) = 2.0f / (f - n);
    r.at(0, 3) = -(r_ + l) / (r_ - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::View(Vector3 position, Quaternion rotation) {
    // The inverse of a rigid placement: the transposed rotation and the turned-back translation.
    Matrix4x4 r = Rotate(rotation).transpose();
    // The position has to be turned into the eye's axes before it is negated. An unturned eye at
    // (0, 0, -10) gets m[14] = 10, so the world origin lies 10 in front of it.
    Vector3 t = r.MultiplyVector(position);
    r.m[12] = -t.x;
    r.m[13] = -t.y;
    r.m[14] = -t.z;
    return r;
}

Matrix4x4 Matrix4x4::LocalToWorld(const Transform& t) {
    // Kept on the transform until it or one above it changes; worked out the same way each time.
    Transform::WorldCache& kept = t.matrixCache();
    Matrix4x4 r;
    // The cache holds plain values that are copied as bytes both ways, so the two arrays must have
    // the same size.
    static_assert(sizeof r.m == sizeof kept.values);
    if (kept.valid) {
        std::memcpy(r.m, kept.values, sizeof r.m);
        return r;
    }
    Matrix4x4 local = TRS(t.localPosition(), t.localRotation(), t.localScale());
    // The parent goes on the left because it applies after the local placement. The recursion
    // fills the cache of each ancestor it works out and stops at the first one still valid, so
    // siblings share that work.
    r = t.parent() ? LocalToWorld(*t.parent()) * local : local;
    std::memcpy(kept.values, r.m, sizeof r.m);
    kept.valid = true;
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            // Row of the left matrix times column of the right one. Sums go into a separate r, so
            // a = a * b reads no half-written values.
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Under Perspective w is the view depth, so a point in the plane of the eye has no finite
    // projection and comes back undivided. A point behind the eye has a negative w, and the divide
    // flips its x and y.
    if (std::fabs(w) < 1e-20f) return {x, y, z};
    return {x / w, y / w, z / w};
}

// Equals MultiplyPoint only while the bottom row is 0, 0, 0, 1.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Translation is left out, but scale still applies, so a unit vector may come back with another
// length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.at(row, c) = at(c, row);
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion.
    const float* a = m;
    // Receives the cofactors already transposed (the adjugate), so dividing by the determinant is
    // all that remains.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first row of the adjugate times the first column of the matrix is the determinant, which
    // reuses cofactors worked out above.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The determinant shrinks with the cube of a uniform scale: 0.001 gives about 1e-9 and still
    // inverts, while 1e-11 gives about 1e-33 and yields the identity.
    if (std::fabs(det) < 1e-30f) return {};
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

// Exact comparison without tolerance: matrices that differ by rounding are unequal, and one
// holding a NaN is not equal even to itself.
bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

}  // namespace Engine
