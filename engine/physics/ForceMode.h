#pragma once

namespace Engine {

// How RigidBody::AddForce reads its vector: Force (newtons, over the next step, scaled by mass),
// Acceleration (over the next step, mass ignored), Impulse (at once, scaled by mass), VelocityChange (at once,
// mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace Engine
