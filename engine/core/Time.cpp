#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

namespace {
struct TimeState {
    float delta = 0, unscaledDelta = 0, smoothDelta = 1.0f / 60.0f, scale = 1;
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
    int64_t frame = 0;
    bool inFixed = false;
};
TimeState& T() {
    static TimeState t;
    return t;
}
}  // namespace

float Time::deltaTime() { return T().inFixed ? fixedDeltaTime() : T().delta; }
float Time::unscaledDeltaTime() { return T().inFixed ? fixedDeltaTime() : T().unscaledDelta; }
float Time::smoothDeltaTime() { return T().smoothDelta; }
double Time::time() { return T().inFixed ? T().fixedTime : T().time; }
double Time::unscaledTime() { return T().unscaledTime; }
double Time::realtimeSinceStartup() { return T().realtime; }
double Time::fixedTime() { return T().fixedTime; }
float Time::timeScale() { return T().scale; }
void Time::SetTimeScale(float s) { T().scale = std::max(0.0f, s); }
int64_t Time::frameCount() { return T().frame; }
bool Time::inFixedStep() { return T().inFixed; }

void Time::BeginFrame(float raw) {
    auto& t = T();
    raw = std::max(0.0f, raw);
    t.realtime += raw;
    t.unscaledDelta = std::min(raw, maximumDeltaTime());
    t.delta = t.unscaledDelta * t.scale;
    t.time += t.delta;
    t.unscaledTime += t.unscaledDelta;
    t.smoothDelta = t.frame == 0 ? t.unscaledDelta : t.smoothDelta * 0.8f + t.unscaledDelta * 0.2f;
    ++t.frame;
}

void Time::SetInFixedStep(bool on) { T().inFixed = on; }
void Time::AdvanceFixed() { T().fixedTime += fixedDeltaTime(); }
void Time::Reset() { T() = TimeState{}; }

}  // namespace Engine
