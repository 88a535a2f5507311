/*
 * Passes each request on to TarvoPool, with the spawner's transform as the parent.
 */
#include "game/whip/ParticleSpawner.h"

#include "engine/core/Transform.h"
#include "game/whip/TarvoPool.h"

void ParticleSpawner::Spawn() { Spawn(transform().position()); }

void ParticleSpawner::Spawn(Engine::Vector3 position) {
    TarvoGames::TarvoPool::Spawn(particleTemplate, position, Engine::Quaternion::identity(), &transform());
}
