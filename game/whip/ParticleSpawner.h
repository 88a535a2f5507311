#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vector3.h"

// Spawns a pooled particle effect under its own transform, with no rotation; called from scene callbacks.
class ParticleSpawner : public Engine::Behaviour {
public:
    // A template whose root carries a PoolableParticle.
    Engine::TemplateRef particleTemplate;

    // At the spawner's own world position.
    void Spawn();
    // At a world position.
    void Spawn(Engine::Vector3 position);
};
