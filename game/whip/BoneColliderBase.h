#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/springbone/SpringBoneCollider.h"
#include "game/data/Handler.h"

// A collider of the whip's spring-bone chain that can tell its owner where the chain touched it. The chain
// calls Collide for every particle on every simulation step while this component is enabled; derived
// colliders push the particle out and raise onCollision with the corrected world position.
class BoneColliderBase : public Engine::SpringBoneCollider {
public:
    // The axis along which a capsule extends (or a plane's normal points), in the object's local space.
    enum class Direction { X = 0, Y = 1, Z = 2 };
    // Whether particles must stay outside the volume or inside it.
    enum class Bound { Outside = 0, Inside = 1 };
    // Handlers of onCollision take the contact's world position.
    using CollisionHandler = TarvoGames::Internal::DataBank::Handler<const Engine::Vector3&>;

    Direction m_Direction = Direction::Y;
    // Local space of the object.
    Engine::Vector3 m_Center;
    Bound m_Bound = Bound::Outside;

    // Nothing here; the sphere, capsule and plane colliders override it.
    void Collide(Engine::Vector3& particlePosition, float particleRadius) override;

    // Calls every onCollision handler with the position; nothing without handlers. Handlers may subscribe or
    // unsubscribe while it runs: this call keeps the list it started with.
    void OnCollision(const Engine::Vector3& position);
    // A handler is held once however often it subscribes. It must unsubscribe before its object dies.
    void SubscribeOnCollision(CollisionHandler handler);
    void UnsubscribeOnCollision(CollisionHandler handler);
    int collisionHandlerCount() const;

    // The local unit axis named by m_Direction.
    Engine::Vector3 DirectionAxis() const;

private:
    using HandlerList = std::vector<CollisionHandler>;
    // Replaced whole on every change, so a dispatch holds a list that nobody edits under it.
    std::atomic<std::shared_ptr<const HandlerList>> onCollision_;
};
