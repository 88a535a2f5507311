/*
 * Keeps two static maps: template path to pool manager, and spawned instance to template path.
 * Spawn finds or builds the manager, takes an item from its pool and records the instance; Release
 * follows the maps the other way to find the pool that takes it back. A map entry can outlive its
 * manager, whose reference then reads as null, so the next Spawn builds a new pool.
 */
#include "game/whip/TarvoPool.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/whip/PoolManager.h"

namespace TarvoGames {

using Engine::SceneObject;

std::unordered_map<std::string, Engine::Ref<PoolManager>> TarvoPool::_pools;
std::unordered_map<uint64_t, std::string> TarvoPool::_instanceToTemplate;

namespace {
// Index in the high half, generation in the low: index 3, generation 2 gives 3 * 2^32 + 2 =
// 12884901890. An object that reuses an index gets a different key through its generation.
uint64_t KeyOf(const SceneObject& o) {
    return (static_cast<uint64_t>(o.id().index) << 32) | o.id().generation;
}
}  // namespace

SceneObject* TarvoPool::Spawn(const Engine::TemplateRef& original, Engine::Vector3 position,
                              Engine::Quaternion rotation, Engine::Transform* parent) {
    SceneObject* instance = Spawn(original);
    if (!instance) return nullptr;
    Engine::Transform& t = instance->transform();
    // Parent first: position and rotation are world values, so they are written once the parent is
    // settled.
    t.SetParent(parent, true);
    t.SetPosition(position);
    t.SetRotation(rotation);
    return instance;
}

SceneObject* TarvoPool::Spawn(const Engine::TemplateRef& original) {
    PoolManager* manager = ManagerOf(original);
    if (!manager) {
        SceneObject* holder = SceneObject::Create(original.name() + " Pool");
        auto made = std::make_unique<PoolManager>();
        // Set before AddComponent, because Awake can run inside it and registers the manager under
        // this template's path.
        made->Template = original;
        manager = made.get();
        holder->AddComponent(std::move(made));
        // Registered by its Awake, unless a scene load holds wake-ups back.
        manager->Awake();
    }
    PoolableComponent* item = manager->pool()->Spawn();
    if (!item) {
        Engine::Log::Error("Not enough capacity in pool to instantiate : " + original.name());
        return nullptr;
    }
    SceneObject& instance = item->sceneObject();
    // A recycled instance already has its entry, which try_emplace leaves as it is.
    _instanceToTemplate.try_emplace(KeyOf(instance), original.path);
    return &instance;
}

void TarvoPool::Release(SceneObject* instance) {
    if (!instance) return;
    auto it = _instanceToTemplate.find(KeyOf(*instance));
    PoolManager* manager = nullptr;
    // Either lookup can miss, and a found manager can be gone; all three cases end in the warning
    // below.
    if (it != _instanceToTemplate.end()) {
        auto pool = _pools.find(it->second);
        if (pool != _pools.end()) manager = pool->second.get();
    }
    PoolableComponent* poolable = instance->GetComponent<PoolableComponent>();
    if (!manager || !manager->pool() || !poolable) {
        Engine::Log::Warning("TarvoPool.Release: '" + instance->name + "' was not spawned by a pool");
        return;
    }
    manager->pool()->Release(poolable);
}

void TarvoPool::Init() {
    // Instances still out at this point are unknown to Release afterwards and only cause its
    // warning.
    _pools.clear();
    _instanceToTemplate.clear();
}

void TarvoPool::Register(const Engine::TemplateRef& original, PoolManager& manager) {
    // A second manager for the same path replaces the first.
    _pools[original.path] = Engine::Ref<PoolManager>(&manager);
}

PoolManager* TarvoPool::ManagerOf(const Engine::TemplateRef& original) {
    auto it = _pools.find(original.path);
    return it == _pools.end() ? nullptr : it->second.get();
}

}  // namespace TarvoGames
