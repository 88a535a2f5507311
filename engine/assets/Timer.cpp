#include "engine/assets/Timer.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Engine {

// Time::time() sums float frame times; without a little slack a delay of exactly 60 frames could land on 61.
static constexpr double kSlack = 1e-6;

void Timer::Start() {
    _due = Time::time() + std::max(0.0f, delay);
    _done = false;
}

void Timer::Update() {
    if (_done || Time::time() + kSlack < _due) return;
    if (repeat) {
        // The next time counts from when this one was due, so repeats do not drift.
        _due += std::max(static_cast<double>(delay), 0.0);
        if (_due + kSlack <= Time::time()) _due = Time::time() + std::max(0.0f, delay);
    } else {
        _done = true;
    }
    onElapsed.Invoke();
}

}  // namespace Engine
