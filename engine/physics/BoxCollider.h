#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A box of size (local units, before scale) around center.
class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    Vector3 size = Vector3::one();
};

}  // namespace Engine
