/*
 * Turns solid and trigger contacts alike into one Hit, which looks for a WpEnemy on the touched
 * object, kills it and shows the effect; other objects are ignored.
 */
#include "game/modes/wp/WpRock.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "game/modes/wp/WpEnemy.h"
#include "game/whip/TarvoPool.h"

void WpRock::OnCollisionEnter(const Engine::Collision& collision) {
    // With no contact points, contacts[0] must not be read: the rock's own position serves.
    Engine::Vector3 where = collision.contactCount > 0 ? collision.contacts[0].point : transform().position();
    Hit(collision.sceneObject(), where);
}

void WpRock::OnTriggerEnter(Engine::Collider& other) { Hit(&other.sceneObject(), transform().position()); }

void WpRock::Hit(Engine::SceneObject* other, Engine::Vector3 where) {
    WpEnemy* enemy = other ? other->GetComponent<WpEnemy>() : nullptr;
    if (!enemy) return;
    enemy->Die();
    if (hitFX) TarvoGames::TarvoPool::Spawn(hitFX, where, Engine::Quaternion::identity(), nullptr);
}
