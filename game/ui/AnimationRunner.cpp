/*
 * Keeps the managers' plays on one lazily created object that survives scene loads; starting a
 * play may create it, stopping one never does.
 */
#include "game/ui/AnimationRunner.h"

#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace TarvoGames::UI {

namespace {
Engine::Ref<AnimationRunner> runner;
}

AnimationRunner& AnimationRunner::Instance() {
    // A runner that is being destroyed, by itself or with its object, counts as none, so no new
    // play starts on it.
    if (AnimationRunner* r = runner.get(); r && !r->destroyPending() && !r->sceneObject().destroyPending()) return *r;
    Engine::SceneObject* object = Engine::SceneObject::Create(ObjectName);
    Engine::SceneManager::DontDestroyOnLoad(object);
    AnimationRunner* r = object->AddComponent<AnimationRunner>();
    runner = r;
    return *r;
}

Engine::RoutineId AnimationRunner::StartPlay(Engine::Routine routine) { return Instance().StartRoutine(std::move(routine)); }

void AnimationRunner::StopPlay(Engine::RoutineId id) {
    if (id == 0) return;
    if (AnimationRunner* r = runner.get()) r->StopRoutine(id);
}

}  // namespace TarvoGames::UI
