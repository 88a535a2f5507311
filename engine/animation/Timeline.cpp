#include "engine/animation/Timeline.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace Engine {

float Timeline::length() const {
    if (duration > 0) return duration;
    float end = 0;
    for (const auto& t : tracks)
        for (const auto& c : t.curves) end = std::max(end, c.lastTime());
    return end;
}

int Timeline::Evaluate(int track, float time, float out[4]) const {
    const TimelineTrack& t = tracks[static_cast<size_t>(track)];
    time = Mathf::Clamp(time, 0.0f, length());
    int n = static_cast<int>(std::min<size_t>(t.curves.size(), 4));
    for (int i = 0; i < n; ++i) out[i] = t.curves[static_cast<size_t>(i)].Evaluate(time);
    return n;
}

void Timeline::OnLoaded() {
    for (auto& t : tracks)
        for (auto& c : t.curves) c.Sort();
}

}  // namespace Engine
