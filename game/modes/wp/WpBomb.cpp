/*
 * Extends Whippable's hold and release with control of the rigid body, and turns contacts into a
 * single explosion. Holding makes the body kinematic and releasing undoes it. Collisions and
 * triggers both end in Touch, which acts on the first enemy contact and ignores the rest.
 */
#include "game/modes/wp/WpBomb.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "game/modes/wp/WpEnemy.h"
#include "game/whip/ConfigurationError.h"

using Engine::Vector3;

namespace {
// One bit per problem (1, 2 and 4), so that complained_ can tell them apart.
enum Problem : uint32_t { kNoBody = 1u << 0, kShortList = 1u << 1, kNoExplosion = 1u << 2 };
}

void WpBomb::Complain(const char* problem, uint32_t bit) {
    ConfigurationError::Report(*this, "WpBomb", problem, complained_, bit);
}

void WpBomb::Awake() {
    Whippable::Awake();
    _rb = GetComponent<Engine::RigidBody>();
    if (!_rb) Complain("no RigidBody on the bomb's object", kNoBody);
}

void WpBomb::OnHoldEnter() {
    Whippable::OnHoldEnter();
    if (Engine::RigidBody* rb = _rb.get()) rb->isKinematic = true;
}

void WpBomb::OnInputReleased() {
    // The depth is changed before the body stops being kinematic, so the fall starts in the
    // enemy's plane. Only z changes: a bomb at z 1.5 with the second enemy at z 4 drops from z 4,
    // its x and y as they were.
    if (_held) {
        WpEnemy* second = enemies.size() >= 2 ? enemies[1].get() : nullptr;
        if (second) {
            Vector3 p = transform().position();
            p.z = second->transform().position().z;
            transform().SetPosition(p);
        } else {
            // Validation refuses such a list; a bomb built in code keeps its own depth.
            Complain("needs a second live entry in enemies to drop at its depth", kShortList);
        }
    }
    Whippable::OnInputReleased();
    if (Engine::RigidBody* rb = _rb.get()) rb->isKinematic = false;
}

void WpBomb::OnSlap() { _active = true; }

void WpBomb::OnCollisionEnter(const Engine::Collision& collision) { Touch(collision.sceneObject()); }

void WpBomb::OnTriggerEnter(Engine::Collider& other) { Touch(&other.sceneObject()); }

void WpBomb::Touch(Engine::SceneObject* other) {
    // The WpEnemy must sit on the very object that was touched; a contact with anything else
    // leaves the bomb armed.
    if (exploded_ || !other || !other->GetComponent<WpEnemy>()) return;
    // Set ahead of the kills, so that a contact arriving while they run, or later in the frame,
    // stops at the check above.
    exploded_ = true;
    for (const Engine::Ref<WpEnemy>& e : enemies)
        if (WpEnemy* enemy = e.get()) enemy->Die();
    // A missing effect is only reported: the enemies are already dead by then and the bomb is
    // still destroyed.
    if (explosionFX) Engine::Instantiate(explosionFX, transform().position(), Engine::Quaternion::identity(), nullptr);
    else Complain("explosionFX is not set", kNoExplosion);
    Engine::SceneObject::Destroy(&sceneObject());
}
