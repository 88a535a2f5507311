/*
 * Evaluates keyframed floats with cubic Hermite segments and offers builders for common shapes.
 * Evaluate and AddKey use binary search, so both rely on keys being in time order. The keyframe
 * constructor sorts, AddKey keeps the order, and code that edits keys directly must call Sort.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) { Sort(); }

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe{t0, value, 0, 0}, Keyframe{t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 1) to (2, 5) the slope is 4 / 2 = 2 on both keys, which makes the cubic a straight
    // line. Equal times give 0 instead of dividing by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

void AnimationCurve::Sort() {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // Times are compared exactly, so a key even slightly apart is inserted beside the old one.
    if (it != keys.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keys.insert(it, key);
    }
    return static_cast<int>(it - keys.begin());
}

void AnimationCurve::SmoothTangents() {
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        float slope = 0;
        if (i > 0 && i + 1 < n) {
            float dt = keys[i + 1].time - keys[i - 1].time;
            // With keys (0, 0), (1, 4) and (3, 6) the middle slope is 6 / 3 = 2.
            slope = dt > 0 ? (keys[i + 1].value - keys[i - 1].value) / dt : 0.0f;
        }
        keys[i].inTangent = keys[i].outTangent = slope;
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // These two returns leave a time strictly inside the keys, so the search below has a key on
    // both sides.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key strictly after time; the segment is [hi - 1, hi].
    auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(hi - 1);
    const Keyframe& b = *hi;
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // A non-finite tangent makes a step: the segment holds its start value.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are per second and s runs 0 to 1, hence the factor dt. Easing from 0 to 10 over 2
    // s, time 0.5 gives s = 0.25, h01 = 0.15625 and a result of 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Engine
