/*
 * Holds the clocks of the frame loop in one static state. BeginFrame turns a raw frame time into
 * clamped and scaled deltas and adds them to the running times, while AdvanceFixed moves fixedTime
 * on its own. While the inFixed flag is set, the delta getters and time() answer from the fixed
 * step instead.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/TimeInternal.h"

namespace Engine {

namespace {
struct TimeState {
    float delta = 0, unscaledDelta = 0, smoothDelta = 1.0f / 60.0f, scale = 1;
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
    int64_t frame = 0;
    bool inFixed = false;
};
TimeState& timeState() {
    static TimeState t;
    return t;
}
}  // namespace

float Time::deltaTime() { return timeState().inFixed ? fixedDeltaTime() : timeState().delta; }
float Time::unscaledDeltaTime() { return timeState().inFixed ? fixedDeltaTime() : timeState().unscaledDelta; }
float Time::smoothDeltaTime() { return timeState().smoothDelta; }
double Time::time() { return timeState().inFixed ? timeState().fixedTime : timeState().time; }
double Time::unscaledTime() { return timeState().unscaledTime; }
double Time::realtimeSinceStartup() { return timeState().realtime; }
double Time::fixedTime() { return timeState().fixedTime; }
float Time::timeScale() { return timeState().scale; }
void Time::SetTimeScale(float s) { timeState().scale = std::max(0.0f, s); }
int64_t Time::frameCount() { return timeState().frame; }
bool Time::inFixedStep() { return timeState().inFixed; }

void FrameTime::BeginFrame(float raw) {
    auto& t = timeState();
    raw = std::max(0.0f, raw);
    // Added before the clamp: a 2 s stall adds 2 to realtime, 1/3 to unscaledTime and, at scale
    // 0.5, 1/6 to time.
    t.realtime += raw;
    t.unscaledDelta = std::min(raw, Time::maximumDeltaTime());
    t.delta = t.unscaledDelta * t.scale;
    t.time += t.delta;
    t.unscaledTime += t.unscaledDelta;
    // The first frame seeds the average; later ones move it by a fifth, so 0.010 followed by 0.020
    // gives 0.012.
    t.smoothDelta = t.frame == 0 ? t.unscaledDelta : t.smoothDelta * 0.8f + t.unscaledDelta * 0.2f;
    ++t.frame;
}

void FrameTime::SetInFixedStep(bool on) { timeState().inFixed = on; }
void FrameTime::AdvanceFixed() { timeState().fixedTime += Time::fixedDeltaTime(); }
void FrameTime::Reset() { timeState() = TimeState{}; }

}  // namespace Engine
