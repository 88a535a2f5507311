#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"

namespace TarvoGames {

// One-shot delayed callbacks on scaled game time, run by the tween engine and tied to no scene object: a
// delay started in one scene still fires after a scene change. The component form carries nothing.
class VURUtilities : public Engine::Behaviour {
public:
    // The sequence of the most recent Delay (earlier ones keep running, unreferenced).
    static Engine::Sequence seq;

    // Runs callback once, seconds from now.
    static void Delay(float seconds, std::function<void()> callback);
    // Kills the most recent Delay without running it; earlier delays still run. Nothing before any Delay.
    static void CancelDelays();
};

}  // namespace TarvoGames
