#pragma once
// Engine internal: the records behind tween handles and the update that drives them.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Ease.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {

// Up to four components of a tweened value (a float, a double, a Vector3 or a Color).
struct TweenValue {
    double v[4] = {0, 0, 0, 0};
};

enum class TweenKind : uint8_t { Rotate, RotateTo, Move, Scale, LookAt, ShakeRotation, Value, Sequence };

struct SequenceStep {
    double at = 0;  // seconds into the timeline
    std::function<void()> callback;
};

struct TweenRecord {
    enum class State : uint8_t { Free, Waiting, Running, Done };

    uint32_t generation = 1;
    State state = State::Free;
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    Space space = Space::Self;
    int64_t createdFrame = 0;
    float delay = 0, duration = 0;
    double elapsed = 0;  // seconds updated so far, delay included
    ObjectId target;     // the Transform of a transform tween
    ObjectId link;       // an owner the tween ends with

    // Per kind: Rotate a = Euler angles, lastEased = fraction applied so far, applied = the turn applied so
    // far; Move / Scale a = from, b = to; LookAt a = point, b = up; RotateTo / LookAt qa = from, qb = to;
    // ShakeRotation a = strength, b = first direction, c = the offset applied so far (applied as a turn),
    // shakeFrom / shakeTo = the turning points of shakeSegment.
    Vector3 a, b, c;
    Quaternion qa, qb, applied;
    float lastEased = 0;
    int shakeSegments = 1;
    int shakeSegment = -1;
    Vector3 shakeFrom, shakeTo;
    float randomness = 0;
    bool fadeOut = true;
    uint64_t seed = 0;

    int components = 1;
    TweenValue from, to;
    std::function<void(TweenValue&)> get;
    std::function<void(const TweenValue&)> set;

    std::function<void()> onComplete;
    std::vector<SequenceStep> steps;
    size_t nextStep = 0;

    bool live() const { return state == State::Waiting || state == State::Running; }
};

class TweenPool {
public:
    static TweenPool& Get();

    // A new waiting record (installing the module if needed). target may be null.
    TweenHandle Create(TweenKind kind, const Object* target, float duration);
    // The live record of a handle, or nullptr.
    TweenRecord* Find(const TweenHandle& h);
    static Sequence AsSequence(TweenHandle h) { return Sequence(h); }

    void Update(float scaledDelta, float unscaledDelta, int64_t frame);
    void Kill(const TweenHandle& h, bool complete);
    void KillAll(bool complete);
    int KillTarget(ObjectId id, bool complete);
    int activeCount() const;
    void Reserve(int count);
    // Drops every record without completing it.
    void Clear();
    uint64_t NextShakeSeed();

private:
    void KillRecord(uint32_t index, bool complete);
    void Advance(uint32_t index, double delta);
    void Start(TweenRecord& r);
    void Apply(TweenRecord& r, float eased);
    // Runs the sequence steps due at timeline time t; false when a step killed the sequence.
    bool RunSteps(uint32_t index, double t);
    void Finish(uint32_t index);
    // Done: its handles no longer reach it, and Compact frees it.
    void Retire(TweenRecord& r);
    void Compact();
    bool TargetGone(const TweenRecord& r) const;

    std::deque<TweenRecord> records_;  // a deque: records stay put while callbacks create more
    std::vector<uint32_t> active_;     // indices of records handed out, in creation order
    std::vector<uint32_t> free_;
    bool dirty_ = false;  // some record in active_ is done
    uint64_t shakeState_ = 0;
    bool shakeSeeded_ = false;
};

}  // namespace Engine
