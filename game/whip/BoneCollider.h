#pragma once
#include "game/whip/BoneColliderBase.h"

// A sphere or capsule the whip's chain particles collide with; raises onCollision for every particle it
// moves. A sphere while half the height is no more than the radius, a capsule along m_Direction otherwise.
class BoneCollider : public BoneColliderBase {
public:
    // m_Radius in data: local units, scaled by the object's world x scale; never below 0.
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r < 0 ? 0 : r; }
    // m_Height in data: the capsule's whole length, end cap to end cap, in local units; never below 0.
    float height() const { return height_; }
    void SetHeight(float h) { height_ = h < 0 ? 0 : h; }

    void Collide(Engine::Vector3& particlePosition, float particleRadius) override;

private:
    float radius_ = 0.5f;
    float height_ = 0;
};
