#pragma once
#include <cmath>

#include "engine/math/Ray.h"

namespace Engine {

// Points p with Dot(normal, p) + distance == 0; normal is unit length.
struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint) { SetNormalAndPosition(inNormal, inPoint); }
    Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

    void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint) {
        normal = inNormal.normalized();
        distance = -Vector3::Dot(normal, inPoint);
    }
    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
    // True when the ray meets the plane ahead of its origin; enter is the distance along it.
    bool Raycast(const Ray& ray, float& enter) const {
        float vd = Vector3::Dot(ray.direction, normal);
        float num = -Vector3::Dot(ray.origin, normal) - distance;
        if (std::fabs(vd) < 1e-8f) { enter = 0.0f; return false; }
        enter = num / vd;
        return enter > 0.0f;
    }
};

}  // namespace Engine
