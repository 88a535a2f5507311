/*
 * Builds a sequence's timeline in its pool record, whose duration doubles as the point where the
 * next item is appended. On an inactive handle both calls change nothing.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenPool.h"

namespace Engine {

Sequence Sequence::AppendInterval(float seconds) const {
    if (TweenRecord* r = TweenPool::Get().Find(*this)) {
        // Zero and negative intervals are ignored, so the end never moves back and the steps stay
        // sorted by time, as TweenPool::RunSteps needs.
        if (seconds > 0.0f) r->duration += seconds;
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    // The step is stamped with the current duration. Interval 1, callback A, interval 0.5,
    // callback B puts A at 1 s and B at 1.5 s, both counted from the end of the delay.
    if (TweenRecord* r = TweenPool::Get().Find(*this)) r->steps.push_back(SequenceStep{r->duration, std::move(callback)});
    return *this;
}

}  // namespace Engine
