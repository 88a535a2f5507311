#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/whip/IPoolable.h"

namespace TarvoGames {

// On every pooled instance. This base shows the object while spawned and hides it while released;
// PoolableParticle and PoolableObject add the effect playing and the re-parenting.
class PoolableComponent : public Engine::Behaviour, public IPoolable {
public:
    // Whether a released instance goes back under its pool's object.
    bool parentToPool = false;
    // The transform of the pool manager that made it; set by the pool when the instance is made.
    Engine::Ref<Engine::Transform> poolRoot;

    void OnSpawned() override;
    void OnReleased() override;
};

}  // namespace TarvoGames
