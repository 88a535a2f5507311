/*
 * Maps the pool's two notifications to the object's active flag and nothing else.
 */
#include "game/whip/PoolableComponent.h"

#include "engine/core/SceneObject.h"

namespace TarvoGames {

void PoolableComponent::OnSpawned() { sceneObject().SetActive(true); }

void PoolableComponent::OnReleased() { sceneObject().SetActive(false); }

}  // namespace TarvoGames
