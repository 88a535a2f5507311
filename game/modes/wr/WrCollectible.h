#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/physics/RigidBody.h"

// A pick-up of the runner track, with a trigger collider and a rigid body on its object. The runner that
// enters it lengthens its whip by one segment, and the collectible shrinks away (it stays in the scene).
// Collectibles cut off the whip are ejected and cannot be picked up for their first 0.5 s; they come from a
// pool made at the level's load, and go back to it once picked up.
class WrCollectible : public Engine::Behaviour {
public:
    // Spawned where the collectible is picked up, unrotated.
    Engine::TemplateRef collectionFX;

    // Flies off at 20 units per second along normalise(up + forward + (r, 0, 0)), r an integer from -3 to 2,
    // out of reach for 0.5 s.
    void Eject();

    bool active() const { return _active; }
    Engine::RigidBody* rigidBody() const { return _rb.get(); }

    void Awake() override;
    // Taken back from its pool, a copy starts within reach, as a fresh one does.
    void OnEnable() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::RigidBody> _rb;
    bool _active = true;
    uint32_t reported_ = 0;
};
