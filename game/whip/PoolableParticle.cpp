/*
 * Ties a particle effect to its pool: spawning shows and plays it, and the system's stop callback
 * releases it, which hides it again.
 */
#include "game/whip/PoolableParticle.h"

#include "engine/core/SceneObject.h"
#include "game/whip/TarvoPool.h"

namespace TarvoGames {

void PoolableParticle::Awake() {
    _particleSystem = GetComponent<Engine::ParticleSystem>();
    // Without this action the system would stop without calling OnParticleSystemStopped, and the
    // instance would not return by itself.
    if (Engine::ParticleSystem* ps = _particleSystem.get()) ps->stopAction = Engine::ParticleSystemStopAction::Callback;
}

void PoolableParticle::OnSpawned() {
    // Made while a scene load holds wake-ups back: not awake yet.
    if (!_particleSystem) Awake();
    sceneObject().SetActive(true);
    if (Engine::ParticleSystem* ps = _particleSystem.get()) ps->Play();
}

void PoolableParticle::OnReleased() {
    if (parentToPool) transform().SetParent(poolRoot.get(), true);
    sceneObject().SetActive(false);
}

void PoolableParticle::OnParticleSystemStopped() { TarvoPool::Release(&sceneObject()); }

}  // namespace TarvoGames
