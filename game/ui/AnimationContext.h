#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace TarvoGames::UI {

// What a controller knows about the play it advances.
struct AnimationContext {
    // Scaled game time, in seconds, when the play began.
    float startTime = 0;
    bool playBackwards = false;
    // The animation's normalised time when the play began.
    float startNormalizedTime = 0;
    // The scene object of the manager being played.
    Engine::Ref<Engine::SceneObject> gameObject;
};

}  // namespace TarvoGames::UI
