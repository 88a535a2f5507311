/*
 * Keeps the contact handlers of the whip's colliders and works out the axis that derived shapes
 * use. Subscribing and unsubscribing build a changed copy of the list and swap it in atomically,
 * while a dispatch walks the list it loaded.
 */
#include "game/whip/BoneColliderBase.h"

#include <algorithm>

using Engine::Vector3;

void BoneColliderBase::Collide(Vector3& /*particlePosition*/, float /*particleRadius*/) {}

void BoneColliderBase::OnCollision(const Vector3& position) {
    std::shared_ptr<const HandlerList> handlers = onCollision_.load();
    if (!handlers) return;
    // A handler removed by an earlier one in this pass is still called, since the loaded list
    // keeps it.
    for (const CollisionHandler& h : *handlers) h(position);
}

void BoneColliderBase::SubscribeOnCollision(CollisionHandler handler) {
    std::shared_ptr<const HandlerList> current = onCollision_.load();
    for (;;) {
        if (current && std::find(current->begin(), current->end(), handler) != current->end()) return;
        auto next = current ? std::make_shared<HandlerList>(*current) : std::make_shared<HandlerList>();
        next->push_back(handler);
        // A failed exchange, which the weak form may report even without a competing change,
        // reloads current, so the duplicate test runs again on the newer list.
        if (onCollision_.compare_exchange_weak(current, std::shared_ptr<const HandlerList>(std::move(next)))) return;
    }
}

void BoneColliderBase::UnsubscribeOnCollision(CollisionHandler handler) {
    std::shared_ptr<const HandlerList> current = onCollision_.load();
    for (;;) {
        if (!current) return;
        auto it = std::find(current->begin(), current->end(), handler);
        if (it == current->end()) return;
        auto next = std::make_shared<HandlerList>(*current);
        // The iterator belongs to the old list, so its offset is carried over to the copy.
        next->erase(next->begin() + (it - current->begin()));
        if (onCollision_.compare_exchange_weak(current, std::shared_ptr<const HandlerList>(std::move(next)))) return;
    }
}

int BoneColliderBase::collisionHandlerCount() const {
    std::shared_ptr<const HandlerList> handlers = onCollision_.load();
    return handlers ? static_cast<int>(handlers->size()) : 0;
}

Vector3 BoneColliderBase::DirectionAxis() const {
    switch (m_Direction) {
        case Direction::X: return Vector3::right();
        case Direction::Y: return Vector3::up();
        case Direction::Z: return Vector3::forward();
    }
    // Reached when m_Direction holds a number outside the enum; such a value counts as Y.
    return Vector3::up();
}
