#include "engine/springbone/SpringBoneCollider.h"

namespace Engine {

void SpringBoneCollider::Collide(Vector3& /*particlePosition*/, float /*particleRadius*/) {}

}  // namespace Engine
