/*
 * Owns the pool of one template: Awake builds it, with the preload calling MakeInstance at once,
 * and only then registers the manager, so a lookup finds a finished pool.
 */
#include "game/whip/PoolManager.h"

#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "game/whip/TarvoPool.h"

namespace TarvoGames {

void PoolManager::Awake() {
    // A repeated Awake keeps the first pool and its instances.
    if (pool_) return;
    pool_ = std::make_unique<Pool<PoolableComponent>>([this](int index) { return MakeInstance(index); }, preload,
                                                      capacity);
    TarvoPool::Register(Template, *this);
}

PoolableComponent* PoolManager::MakeInstance(int index) {
    Engine::SceneObject* copy = Engine::Instantiate(Template);
    if (!copy) return nullptr;
    copy->name = Template.name() + "_" + std::to_string(index);
    PoolableComponent* poolable = copy->GetComponent<PoolableComponent>();
    // A template without a poolable gets the plain one, which only shows and hides the object.
    if (!poolable) poolable = copy->AddComponent<PoolableComponent>();
    poolable->poolRoot = &transform();
    return poolable;
}

}  // namespace TarvoGames
