#pragma once
#include <algorithm>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace TarvoGames::TarvoConsole {

// A value animated once per frame on a behaviour's routine, over scaled frame time (it stands still at time
// scale 0). The first step comes at once with fraction 0; the last is exactly end.
class AnimationUtils {
public:
    template <typename T>
    using Step = std::function<void(const T&)>;
    template <typename T>
    using Interpolate = std::function<T(const T& start, const T& end, float fraction)>;

    // Starts the routine on owner and returns its handle (owner.StopRoutine stops it); 0 when owner is inactive.
    // duration in seconds; onComplete, when given, runs after the last step.
    template <typename T>
    static Engine::RoutineId Animate(Engine::Behaviour& owner, Step<T> step, Interpolate<T> interpolate,
                                     float duration, T start, T end, std::function<void()> onComplete = {}) {
        return owner.StartRoutine(Run<T>(std::move(step), std::move(interpolate), duration, start, end,
                                         std::move(onComplete)));
    }

    // Linear, with the fraction clamped to [0, 1].
    static float Lerp(const float& a, const float& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

private:
    template <typename T>
    static Engine::Routine Run(Step<T> step, Interpolate<T> interpolate, float duration, T start, T end,
                               std::function<void()> onComplete) {
        float remaining = duration;
        while (remaining > 0) {
            step(interpolate(start, end, 1.0f - remaining / duration));
            remaining -= Engine::Time::deltaTime();
            co_await Engine::NextFrame();
        }
        step(end);
        if (onComplete) onComplete();
    }
};

}  // namespace TarvoGames::TarvoConsole
