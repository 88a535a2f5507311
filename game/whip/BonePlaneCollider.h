#pragma once
#include "game/whip/BoneColliderBase.h"

// Keeps the whip's chain particles on one side of a plane through m_Center whose normal is the local axis
// named by m_Direction: the side the normal points to with Outside, the other with Inside. It only pushes;
// it never raises onCollision (a floor is not something the whip hits).
class BonePlaneCollider : public BoneColliderBase {
public:
    void Collide(Engine::Vector3& particlePosition, float particleRadius) override;
};
