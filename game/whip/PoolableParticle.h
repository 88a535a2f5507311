#pragma once
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "game/whip/PoolableComponent.h"

namespace TarvoGames {

// A pooled particle effect: plays when spawned and goes back to its pool by itself once its particle
// system has stopped.
class PoolableParticle : public PoolableComponent, public Engine::ParticleSystemStopListener {
public:
    // Takes the object's particle system and asks it to call back when it stops.
    void Awake() override;
    void OnSpawned() override;
    void OnReleased() override;
    void OnParticleSystemStopped() override;

    Engine::ParticleSystem* particleSystem() const { return _particleSystem.get(); }

private:
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
};

}  // namespace TarvoGames
