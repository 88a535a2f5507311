/*
 * Stores its object's transform in a shared asset on Awake, replacing any earlier one; without an
 * asset it logs an error.
 */
#include "game/data/TransformRefSubscriber.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace TarvoGames::Internal::DataBank {

void TransformRefSubscriber::Awake() {
    if (!transformRef) {
        Engine::Log::Error("TransformRefSubscriber on '" + sceneObject().name + "' has no transformRef");
        return;
    }
    transformRef->transform = &transform();
}

}  // namespace TarvoGames::Internal::DataBank
