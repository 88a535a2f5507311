#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A sphere of radius (local units) around center; a non-uniform scale uses its largest axis.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    float radius = 0.5f;
};

}  // namespace Engine
