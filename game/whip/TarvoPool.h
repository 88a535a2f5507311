#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace TarvoGames {

class PoolManager;

// The object pools of the running scenes, one PoolManager per template (a template is known by its path).
// A pool is made on the first spawn of its template and lives with the scene that holds its manager.
class TarvoPool {
public:
    // An instance of the template from its pool, placed under parent (nullptr: the scene root) at a world
    // position and rotation; nullptr when the pool is at capacity (logged) or the template cannot be made.
    static Engine::SceneObject* Spawn(const Engine::TemplateRef& original, Engine::Vector3 position,
                                      Engine::Quaternion rotation, Engine::Transform* parent);
    // The same, where the pool leaves it.
    static Engine::SceneObject* Spawn(const Engine::TemplateRef& original);
    // Hands a spawned instance back to its pool. An object no pool spawned is reported and left alone.
    static void Release(Engine::SceneObject* instance);
    // Forgets every pool and instance.
    static void Init();

    // The pool manager of a template; a manager calls it when it is created.
    static void Register(const Engine::TemplateRef& original, PoolManager& manager);
    // The live manager of a template, or nullptr.
    static PoolManager* ManagerOf(const Engine::TemplateRef& original);

private:
    static std::unordered_map<std::string, Engine::Ref<PoolManager>> _pools;
    // Keyed by the instance's object id (index and generation in one number).
    static std::unordered_map<uint64_t, std::string> _instanceToTemplate;
};

}  // namespace TarvoGames
