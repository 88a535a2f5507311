#pragma once
// Engine internal: the records behind tween handles and the update that drives them.
#include <cassert>
#include <cstdint>
#include <deque>
#include <functional>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Ease.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {

// Up to four components of a tweened value (a float, a double, a Vector3 or a Color).
struct TweenValue {
    double v[4] = {0, 0, 0, 0};
    static TweenValue Of(float x);
    static TweenValue Of(double x);
    static TweenValue Of(Vector3 x);
    static TweenValue Of(Color x);
};

enum class TweenKind : uint8_t { Rotate, RotateTo, Move, Scale, LookAt, ShakeRotation, Value, Sequence };

struct SequenceStep {
    double at = 0;  // seconds into the timeline
    std::function<void()> callback;
};

// What each kind of tween is given and keeps while it runs.

// Rotate: a turn by Euler angles, applied bit by bit so that other turns of the transform survive.
struct RotateArgs {
    Vector3 euler;
    float lastEased = 0;                          // the eased fraction applied so far
    Quaternion applied = Quaternion::identity();  // the turn applied so far
};

// RotateTo: from the rotation at the start to a world rotation.
struct RotateToArgs {
    Quaternion from, to;
};

// Move (world position) and Scale (local scale): from the value at the start to an end value.
struct MoveArgs {
    Vector3 from, to;
};

// LookAt: turns toward a world point, with up; from and to are the rotations found at the start.
struct LookAtArgs {
    Vector3 point, up;
    Quaternion from, to;
};

// ShakeRotation: turns back and forth between seeded turning points, segments of them over the duration.
struct ShakeArgs {
    Vector3 strength;                             // Euler degrees per axis
    Vector3 direction;                            // the first turning point's direction
    Vector3 offset;                               // the offset applied so far (applied as a turn)
    Quaternion applied = Quaternion::identity();
    int segments = 1;
    int segment = -1;                             // the segment segmentFrom and segmentTo belong to
    Vector3 segmentFrom, segmentTo;
    float randomness = 0;                         // degrees of deviation of each turning point
    bool fadeOut = true;
    uint64_t seed = 0;
};

// Value: up to four components between the getter's value at the start and an end value, given to setter.
// The caller's getter and setter are kept as they came (moved in, never wrapped), so making one allocates
// nothing beyond what the caller's own functions hold.
struct ValueArgs {
    using Getter = std::variant<std::monostate, std::function<float()>, std::function<double()>,
                                std::function<Vector3()>, std::function<Color()>>;
    using Setter = std::variant<std::monostate, std::function<void(float)>, std::function<void(double)>,
                                std::function<void(Vector3)>, std::function<void(Color)>>;
    int components = 1;
    // A colour's alpha alone (a fade): the colour is read again each frame and only its alpha written.
    bool alphaOnly = false;
    TweenValue from, to;
    Getter get;
    Setter set;
    // The getter's value into v, and v through the setter (the components of the getter's type).
    void Read(TweenValue& v) const;
    void Write(const TweenValue& v) const;
};

// Sequence: its steps are the record's own, which keep their capacity from one use of the record to the next.
struct SequenceArgs {};

using TweenArgs = std::variant<RotateArgs, RotateToArgs, MoveArgs, LookAtArgs, ShakeArgs, ValueArgs, SequenceArgs>;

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

    TweenArgs args;  // the alternative of kind (Move and Scale share MoveArgs)

    std::function<void()> onComplete;
    std::vector<SequenceStep> steps;
    size_t nextStep = 0;

    bool live() const { return state == State::Waiting || state == State::Running; }
    // The arguments of the record's kind.
    template <typename A>
    A& As() {
        assert(std::holds_alternative<A>(args) && "a tween record's arguments are those of its kind");
        return *std::get_if<A>(&args);
    }
    template <typename A>
    const A& As() const {
        assert(std::holds_alternative<A>(args) && "a tween record's arguments are those of its kind");
        return *std::get_if<A>(&args);
    }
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
