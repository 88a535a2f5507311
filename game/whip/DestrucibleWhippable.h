#pragma once
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/whip/BoneColliderBase.h"
#include "game/whip/Whippable.h"

// A prop built of loose rigid pieces (the rigid bodies of its object and descendants, kinematic until the
// burst) that bursts when the whip touches it or when anything starts touching its own collider. A burst
// turns the object's own collider and chain collider off and sends every piece off at explosionForce along
// normalise(a, b, 1), with integers a and b drawn from -3 to 2, so pieces always fly towards world +z.
// A contact of another collider bursts it again, without the whip's one-contact rule.
class DestrucibleWhippable : public Whippable {
public:
    // World units per second given to every piece, whatever its mass.
    float explosionForce = 5;

    void Awake() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    const std::vector<Engine::Ref<Engine::RigidBody>>& rigidbodies() const { return _rigidbodies; }

protected:
    void Interact() override;

private:
    std::vector<Engine::Ref<Engine::RigidBody>> _rigidbodies;
    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<BoneColliderBase> _chainCollider;
    Engine::Random random_;
};
