#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A capsule around center along a local axis (direction 0: x, 1: y, 2: z); height is the whole length, caps
// included (never less than two radii). The radius scales with the larger of the two other axes' scale.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Shape::Capsule) {}
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace Engine
