/*
 * Detaches the object before showing it, and on release hides it before putting it back under the
 * pool.
 */
#include "game/whip/PoolableObject.h"

#include "engine/core/SceneObject.h"

namespace TarvoGames {

void PoolableObject::OnSpawned() {
    if (parentToPool) transform().SetParent(nullptr, true);
    sceneObject().SetActive(true);
}

void PoolableObject::OnReleased() {
    sceneObject().SetActive(false);
    if (parentToPool) transform().SetParent(poolRoot.get(), true);
}

}  // namespace TarvoGames
