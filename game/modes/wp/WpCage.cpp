/*
 * Lets a cage drop by making its body non-kinematic, and passes trigger contacts on to the enemies
 * it meets.
 */
#include "game/modes/wp/WpCage.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/modes/wp/WpEnemy.h"
#include "game/whip/ConfigurationError.h"

void WpCage::Awake() { _rigidbody = GetComponent<Engine::RigidBody>(); }

void WpCage::Fall() {
    if (Engine::RigidBody* rb = _rigidbody.get()) rb->isKinematic = false;
    else ConfigurationError::Report(*this, "WpCage", "no RigidBody on the cage's object", complained_, 1);
}

// The component is looked up on the collider's own object, so colliders on child objects do not
// count.
void WpCage::OnTriggerEnter(Engine::Collider& other) {
    if (WpEnemy* enemy = other.sceneObject().GetComponent<WpEnemy>()) enemy->Lose();
}
