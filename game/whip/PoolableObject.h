#pragma once
#include "game/whip/PoolableComponent.h"

namespace TarvoGames {

// A pooled plain object: with parentToPool it leaves its pool for the scene root while spawned.
class PoolableObject : public PoolableComponent {
public:
    void OnSpawned() override;
    void OnReleased() override;
};

}  // namespace TarvoGames
