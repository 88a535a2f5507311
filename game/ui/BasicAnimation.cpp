/*
 * Turns the normalised time into the active state of the manager's object and reads it back from
 * there, storing no time: 0.3 hides the object and then reads as 0.
 */
#include "game/ui/BasicAnimation.h"

#include "engine/core/SceneObject.h"
#include "game/ui/AnimationManager.h"

namespace TarvoGames::UI {

void BasicAnimation::Initialize(AnimationManager& manager) { root = &manager.transform(); }

float BasicAnimation::NormalisedTime() const {
    Engine::Transform* t = root.get();
    return t && t->sceneObject().activeSelf() ? 1.0f : 0.0f;
}

void BasicAnimation::SetNormalisedTime(float t) {
    if (Engine::Transform* r = root.get()) r->sceneObject().SetActive(t > 0.5f);
}

}  // namespace TarvoGames::UI
