#pragma once
#include <vector>

namespace Engine {

// One key of a curve: at `time` the curve passes through `value` with the given slopes (value per second)
// on its left (inTangent) and right (outTangent).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A float over time, cubic Hermite between keys. Before the first key and after the last the curve holds
// the end value. Keys are kept sorted by time; an empty curve reads 0. A plain record, so data can hold it:
// {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]}.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keyframes);

    // A flat curve of value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    int keyCount() const { return static_cast<int>(keys.size()); }
    // Inserts a key in time order and returns its index; a key at the same time is replaced.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    // Sets both tangents of every key to the slope through its neighbours (Catmull-Rom), ends flat.
    void SmoothTangents();
    // Time of the first and last key; 0 for an empty curve.
    float firstTime() const { return keys.empty() ? 0 : keys.front().time; }
    float lastTime() const { return keys.empty() ? 0 : keys.back().time; }

    // Data sets the keys in time order; Sort puts hand-edited keys back in order.
    void Sort();

    std::vector<Keyframe> keys;
};

}  // namespace Engine
