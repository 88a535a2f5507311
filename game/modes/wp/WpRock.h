#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/TemplateRef.h"
#include "engine/physics/Collision.h"

// On a physical rock: every time it starts touching an enemy's body collider, that enemy dies and the hit
// effect shows there (drawn from the object pool). The rock stays in play and can kill again.
class WpRock : public Engine::Behaviour {
public:
    // A poolable effect.
    Engine::TemplateRef hitFX;

    void OnCollisionEnter(const Engine::Collision& collision) override;
    // The enemies' body colliders are triggers: entering one is a contact too, placed at the rock.
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void Hit(Engine::SceneObject* other, Engine::Vector3 where);
};
