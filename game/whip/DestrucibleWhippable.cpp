/*
 * Collects the prop's rigid bodies on waking and throws them on a burst. A physics contact goes
 * straight to Interact, which runs the base reaction, turns the two colliders off and then
 * launches the pieces.
 */
#include "game/whip/DestrucibleWhippable.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/ForceMode.h"

using Engine::RigidBody;
using Engine::Vector3;

namespace {
// The x and y parts of a piece's direction, before normalising: integers from -3 to 2.
constexpr int kLeast = -3;
constexpr int kPastMost = 3;
}  // namespace

void DestrucibleWhippable::Awake() {
    Whippable::Awake();
    _rigidbodies.clear();
    std::vector<RigidBody*> bodies;
    sceneObject().GetComponentsInChildren(bodies);
    for (RigidBody* b : bodies) _rigidbodies.emplace_back(b);
    _collider = GetComponent<Engine::Collider>();
    _chainCollider = GetComponent<BoneColliderBase>();
    random_ = Engine::Random::Derive("DestrucibleWhippable");
}

void DestrucibleWhippable::OnCollisionEnter(const Engine::Collision&) { Interact(); }

void DestrucibleWhippable::Interact() {
    Whippable::Interact();
    if (Engine::Collider* c = _collider.get()) c->SetEnabled(false);
    if (BoneColliderBase* c = _chainCollider.get()) c->SetEnabled(false);
    for (const Engine::Ref<RigidBody>& ref : _rigidbodies) {
        RigidBody* body = ref.get();
        if (!body) continue;
        // Must come before AddForce: a kinematic body does not respond to forces.
        body->isKinematic = false;
        const int a = random_.Range(kLeast, kPastMost);
        const int b = random_.Range(kLeast, kPastMost);
        // The fixed z of 1 keeps the vector from being zero. With a = 2 and b = -2 the length is
        // 3, so an explosionForce of 5 gives about (3.33, -3.33, 1.67).
        Vector3 direction = Vector3{static_cast<float>(a), static_cast<float>(b), 1}.normalized();
        body->AddForce(direction * explosionForce, Engine::ForceMode::VelocityChange);
    }
}
