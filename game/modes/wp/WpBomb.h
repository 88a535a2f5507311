#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/whip/Whippable.h"

class WpEnemy;

// A bomb the whip grabs and carries (kinematic while held). Every release of the pointer hands its body to
// physics, held or not, so a bomb placed kinematic drops at the first release anywhere; a held one is let go
// at the depth of the second listed enemy. A slap only re-arms it. When it touches an enemy's body collider
// it kills every listed enemy, whichever it touched, leaves its explosion and is gone.
class WpBomb : public Whippable {
public:
    // Spawned where the bomb explodes, unrotated.
    Engine::TemplateRef explosionFX;
    // The enemies the explosion kills, in order; at least two (the release reads the second's depth).
    std::vector<Engine::Ref<WpEnemy>> enemies;

    void Awake() override;
    void OnInputReleased() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    // The enemies' body colliders are triggers (so that they do not fight the ragdoll they stand for):
    // entering one is a contact too.
    void OnTriggerEnter(Engine::Collider& other) override;

    bool exploded() const { return exploded_; }
    Engine::RigidBody* rigidbody() const { return _rb.get(); }

protected:
    void OnHoldEnter() override;
    void OnSlap() override;

private:
    void Touch(Engine::SceneObject* other);
    void Complain(const char* problem, uint32_t bit);

    Engine::Ref<Engine::RigidBody> _rb;
    // A bomb goes at the end of its frame; contacts later in that frame find it spent.
    bool exploded_ = false;
    uint32_t complained_ = 0;
};
