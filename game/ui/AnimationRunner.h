#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace TarvoGames::UI {

// The one hidden object every animation manager's plays run on, "UI Manager Coroutine Handle": created on
// first use and kept across scene loads, so a play outlives the screen it animates being deactivated.
class AnimationRunner : public Engine::Behaviour {
public:
    static constexpr const char* ObjectName = "UI Manager Coroutine Handle";

    // The runner, made when there is none (or the last one went with a reset of the engine).
    static AnimationRunner& Instance();
    static Engine::RoutineId StartPlay(Engine::Routine routine);
    static void StopPlay(Engine::RoutineId id);
};

}  // namespace TarvoGames::UI
