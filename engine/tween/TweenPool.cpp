/*
 * Stores, advances and ends every tween and sequence. A record goes from the free list to the
 * active list in Create, waits out its delay, captures its start values in Start, is applied each
 * frame and is then retired by completion or a kill. Retiring only marks the record and raises its
 * generation; Compact later returns it to the free list, so indices in the active list stay valid
 * while callbacks create or kill tweens. User callbacks, getters and setters are run through
 * Guarded.
 */
#include "engine/tween/TweenPool.h"


#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenModule.h"

namespace Engine {

namespace {

// Time within this of an end counts as reaching it, so that sums of float frame times that fall a hair
// short of a duration do not cost a whole extra frame.
constexpr double TimeSlack = 1e-5;

// Records made at the first use of the pool, and the sequence steps each has room for.
constexpr int kFirstRecords = 256;
constexpr size_t kFirstSteps = 4;

// The cast is unchecked: kinds that move, turn or scale something must be created with a Transform
// as target. Null when the target is gone or was never set, which Value and Sequence tweens allow
// because they do not use the result.
Transform* TargetOf(const TweenRecord& r) { return static_cast<Transform*>(Object::Resolve(r.target)); }

// Empty callbacks are skipped, since calling an empty std::function throws.
void RunGuarded(std::function<void()>& callback, const char* what) {
    if (callback) Guarded({what, "a tween"}, callback);
}

// The k-th turning point of a shake, in Euler degrees; the first and the last are no offset.
Vector3 ShakePoint(const ShakeArgs& a, int k) {
    if (k <= 0 || k >= a.segments) return Vector3::zero();
    // The generator is seeded from the shake's seed and k alone, so a point comes out the same
    // however often and in whatever order it is computed. That lets ShakeOffset jump to any
    // segment.
    Random rng(a.seed + static_cast<uint64_t>(k) * 0x9E3779B97F4A7C15ull);
    // Each shake turns the opposite way of the previous one, deviated by up to randomness degrees.
    Vector3 dir = (k % 2 == 1) ? a.direction : -a.direction;
    float deviation = rng.Range(-a.randomness, a.randomness);
    dir = Quaternion::AngleAxis(deviation, rng.OnUnitSphere()) * dir;
    // With 4 segments the fading strengths of points 1, 2 and 3 are 0.75, 0.5 and 0.25.
    float fade = a.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(a.segments) : 1.0f;
    return Vector3::Scale(dir, a.strength) * fade;
}

// Maps eased progress onto the segments between turning points and interpolates in the current
// one. With 4 segments, eased 0.6 gives s = 2.4: segment 2, 0.4 of the way from point 2 to point
// 3.
Vector3 ShakeOffset(ShakeArgs& a, float eased) {
    float s = Mathf::Clamp01(eased) * static_cast<float>(a.segments);
    // At eased 1, s equals the number of segments; the limit keeps k on the last one, with a
    // fraction of 1, so the shake ends exactly on its final point.
    int k = std::min(static_cast<int>(std::floor(s)), a.segments - 1);
    if (k != a.segment) {
        // Frames mostly step into the next segment, whose start is the end of the one before.
        a.segmentFrom = k == a.segment + 1 ? a.segmentTo : ShakePoint(a, k);
        a.segmentTo = ShakePoint(a, k + 1);
        a.segment = k;
    }
    return Vector3::LerpUnclamped(a.segmentFrom, a.segmentTo, s - static_cast<float>(k));
}

// The arguments a new record of the kind starts with.
TweenArgs ArgsFor(TweenKind kind) {
    // Start and Apply read the arguments by the type chosen here, so the three switches must
    // agree. Move and Scale share MoveArgs.
    switch (kind) {
        case TweenKind::Rotate: return RotateArgs{};
        case TweenKind::RotateTo: return RotateToArgs{};
        case TweenKind::Move:
        case TweenKind::Scale: return MoveArgs{};
        case TweenKind::LookAt: return LookAtArgs{};
        case TweenKind::ShakeRotation: return ShakeArgs{};
        case TweenKind::Value: return ValueArgs{};
        case TweenKind::Sequence: break;
    }
    return SequenceArgs{};
}

// Store and Load must use the same slots: a number takes slot 0, a vector 0 to 2, a colour 0 to 3
// as r, g, b, a.
void Store(float x, TweenValue& v) { v.v[0] = x; }
void Store(double x, TweenValue& v) { v.v[0] = x; }
void Store(Vector3 x, TweenValue& v) {
    v.v[0] = x.x;
    v.v[1] = x.y;
    v.v[2] = x.z;
}
void Store(Color x, TweenValue& v) {
    v.v[0] = x.r;
    v.v[1] = x.g;
    v.v[2] = x.b;
    v.v[3] = x.a;
}
// Extracts T from a std::function<void(T)>, so that Write can pick the Load overload that matches
// the setter it holds.
template <typename S>
struct SetterArg;
template <typename T>
struct SetterArg<std::function<void(T)>> {
    using Type = T;
};

// The second parameter only selects the overload; its value is not used.
float Load(const TweenValue& v, float) { return static_cast<float>(v.v[0]); }
double Load(const TweenValue& v, double) { return v.v[0]; }
Vector3 Load(const TweenValue& v, Vector3) {
    return {static_cast<float>(v.v[0]), static_cast<float>(v.v[1]), static_cast<float>(v.v[2])};
}
Color Load(const TweenValue& v, Color) {
    return {static_cast<float>(v.v[0]), static_cast<float>(v.v[1]), static_cast<float>(v.v[2]),
            static_cast<float>(v.v[3])};
}

}  // namespace

TweenValue TweenValue::Of(float x) { TweenValue v; Store(x, v); return v; }
TweenValue TweenValue::Of(double x) { TweenValue v; Store(x, v); return v; }
TweenValue TweenValue::Of(Vector3 x) { TweenValue v; Store(x, v); return v; }
TweenValue TweenValue::Of(Color x) { TweenValue v; Store(x, v); return v; }

void ValueArgs::Read(TweenValue& v) const {
    // An alpha tween keeps its single number in slot 0, not in the colour's alpha slot 3; Write
    // expects it there.
    if (alphaOnly) {
        if (auto* g = std::get_if<std::function<Color()>>(&get)) v.v[0] = (*g)().a;
        return;
    }
    std::visit(
        [&](const auto& g) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(g)>, std::monostate>) Store(g(), v);
        },
        get);
}

void ValueArgs::Write(const TweenValue& v) const {
    if (alphaOnly) {
        auto* g = std::get_if<std::function<Color()>>(&get);
        auto* s = std::get_if<std::function<void(Color)>>(&set);
        if (!g || !s) return;
        // The colour is read again on each write, so changes made to red, green and blue while the
        // tween runs are kept. This is why an alpha tween needs a getter as well as a setter.
        Color c = (*g)();
        c.a = static_cast<float>(v.v[0]);
        (*s)(c);
        return;
    }
    std::visit(
        [&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            // The empty alternative means that no setter was given; nothing is written then.
            if constexpr (!std::is_same_v<S, std::monostate>) {
                s(Load(v, typename SetterArg<S>::Type{}));
            }
        },
        set);
}

TweenPool& TweenPool::Get() {
    static TweenPool pool;
    return pool;
}

// Takes a free record and resets everything in it but its generation and the storage of its step
// list. Arguments start at the kind's defaults, and start values are not read here but in Start,
// once the delay is over.
TweenHandle TweenPool::Create(TweenKind kind, const Object* target, float duration) {
    TweenModule::Install();
    // Grown in batches, from a first batch that a level's play does not outgrow, so that a frame of play
    // takes a record without allocating.
    if (free_.empty()) Reserve(std::max(kFirstRecords, static_cast<int>(records_.size()) * 2));
    const uint32_t index = free_.back();
    free_.pop_back();
    TweenRecord& r = records_[index];
    // The generation must outlive the reset below: starting again from the default could make an
    // old handle match the new tween.
    uint32_t generation = r.generation;
    // Reuse keeps the capacity of the step list.
    std::vector<SequenceStep> steps = std::move(r.steps);
    steps.clear();
    r = TweenRecord{};
    r.steps = std::move(steps);
    r.generation = generation;
    r.state = TweenRecord::State::Waiting;
    r.kind = kind;
    r.args = ArgsFor(kind);
    // Update skips the record while the frame number is still this one, so a tween first advances
    // in the frame after its creation.
    r.createdFrame = Time::frameCount();
    // A negative duration becomes 0, which completes on the first update after the delay.
    r.duration = std::max(0.0f, duration);
    if (target) r.target = target->id();
    active_.push_back(index);
    return TweenHandle(index, generation);
}

// Returns null for a default handle, an index out of range, a generation that has moved on and a
// record that is neither waiting nor running.
TweenRecord* TweenPool::Find(const TweenHandle& h) {
    if (h.generation_ == 0 || h.index_ >= records_.size()) return nullptr;
    TweenRecord& r = records_[h.index_];
    return r.generation == h.generation_ && r.live() ? &r : nullptr;
}

// An index of 0 means that no target or link was set, which does not count as gone.
bool TweenPool::TargetGone(const TweenRecord& r) const {
    if (r.target.index != 0 && !Object::Resolve(r.target)) return true;
    if (r.link.index != 0 && !Object::Resolve(r.link)) return true;
    return false;
}

void TweenPool::Update(float scaledDelta, float unscaledDelta, int64_t frame) {
    // Records created during this loop (by callbacks) are appended and skipped: they start next frame.
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t index = active_[i];
        TweenRecord& r = records_[index];
        if (!r.live() || r.createdFrame >= frame) continue;
        Advance(index, r.unscaled ? unscaledDelta : scaledDelta);
    }
    Compact();
}

// Checks the target before anything else, because Start and Apply use the transform without
// testing it for null.
void TweenPool::Advance(uint32_t index, double delta) {
    TweenRecord& r = records_[index];
    if (TargetGone(r)) {
        KillRecord(index, false);
        return;
    }
    r.elapsed += delta;
    if (r.state == TweenRecord::State::Waiting) {
        if (r.elapsed + TimeSlack < r.delay) return;
        r.state = TweenRecord::State::Running;
        Start(r);
    }
    // elapsed includes the delay, so the part of a frame that overshoots it counts toward the run:
    // a delay of 0.5 and a clock of 0.52 start the tween at 0.02.
    double t = r.elapsed - r.delay;
    // False means that one of the callbacks ended this sequence, so it must not be finished again.
    if (r.kind == TweenKind::Sequence && !RunSteps(index, t)) return;
    // Tested after the steps have run, since a callback may append to its own sequence and
    // lengthen it; it then carries on instead of finishing.
    bool done = t + TimeSlack >= r.duration;
    if (r.kind != TweenKind::Sequence) {
        // The last frame uses exactly 1, so the tween lands on its end value whatever the frame
        // times add up to.
        float fraction = done ? 1.0f : static_cast<float>(t / r.duration);
        Apply(r, Evaluate(r.ease, fraction));
    }
    if (done) Finish(index);
}

// Captures where the tween starts from. It runs when the delay ends, or when a waiting tween is
// completed by a kill, so changes to the target during the delay are taken into account.
void TweenPool::Start(TweenRecord& r) {
    Transform* t = TargetOf(r);
    switch (r.kind) {
        case TweenKind::Rotate: {
            RotateArgs& a = r.As<RotateArgs>();
            a.lastEased = 0;
            a.applied = Quaternion::identity();
            break;
        }
        case TweenKind::RotateTo: r.As<RotateToArgs>().from = t->rotation(); break;
        case TweenKind::Move: r.As<MoveArgs>().from = t->position(); break;
        case TweenKind::Scale: r.As<MoveArgs>().from = t->localScale(); break;
        case TweenKind::LookAt: {
            LookAtArgs& a = r.As<LookAtArgs>();
            a.from = t->rotation();
            Vector3 d = a.point - t->position();
            // A point within about 1e-6 units of the target gives no direction to look in, so the
            // current rotation is kept. The goal is fixed here: later movement of the target does
            // not change it.
            a.to = d.sqrMagnitude() < 1e-12f ? a.from : Quaternion::LookRotation(d, a.up);
            break;
        }
        case TweenKind::ShakeRotation: {
            ShakeArgs& a = r.As<ShakeArgs>();
            a.offset = Vector3::zero();
            a.applied = Quaternion::identity();
            // No segment is cached yet; -1 makes the first frame compute one.
            a.segment = -1;
            break;
        }
        case TweenKind::Value: {
            ValueArgs& a = r.As<ValueArgs>();
            // Alternative 0 is the empty one: without a getter, from keeps the value it already
            // has.
            if (a.get.index() != 0) Guarded({"getter", "a tween"}, [&] { a.Read(a.from); });
            break;
        }
        case TweenKind::Sequence: break;
    }
}

// Sets the target to eased progress e. The interpolations are unclamped because easings such as
// the Back and Elastic ones leave the range 0 to 1, and the overshoot should show.
void TweenPool::Apply(TweenRecord& r, float e) {
    Transform* t = TargetOf(r);
    switch (r.kind) {
        case TweenKind::Rotate: {
            RotateArgs& a = r.As<RotateArgs>();
            // Only the turn since the last frame is applied, so other turns of the same transform survive.
            if (e == a.lastEased) break;
            // The whole turn so far is recomputed and the part already applied is undone. For 90
            // degrees about y, going from e 0.5 to 0.75 replaces 45 degrees by 67.5, a turn of
            // 22.5. Multiplying on the right turns about the object's own axes, on the left about
            // the world's.
            Quaternion now = Quaternion::Euler(a.euler * e);
            if (r.space == Space::Self)
                t->SetLocalRotation(t->localRotation() * Quaternion::Inverse(a.applied) * now);
            else
                t->SetRotation(now * Quaternion::Inverse(a.applied) * t->rotation());
            a.applied = now;
            a.lastEased = e;
            break;
        }
        case TweenKind::RotateTo: {
            const RotateToArgs& a = r.As<RotateToArgs>();
            t->SetRotation(Quaternion::SlerpUnclamped(a.from, a.to, e));
            break;
        }
        case TweenKind::LookAt: {
            const LookAtArgs& a = r.As<LookAtArgs>();
            t->SetRotation(Quaternion::SlerpUnclamped(a.from, a.to, e));
            break;
        }
        case TweenKind::Move: {
            const MoveArgs& a = r.As<MoveArgs>();
            t->SetPosition(Vector3::LerpUnclamped(a.from, a.to, e));
            break;
        }
        case TweenKind::Scale: {
            const MoveArgs& a = r.As<MoveArgs>();
            t->SetLocalScale(Vector3::LerpUnclamped(a.from, a.to, e));
            break;
        }
        case TweenKind::ShakeRotation: {
            ShakeArgs& a = r.As<ShakeArgs>();
            Vector3 offset = ShakeOffset(a, e);
            // The offset returns to zero at the last point, so undoing the previous turn and
            // applying the new one leaves no trace of the shake at the end.
            if (offset == a.offset) break;
            Quaternion now = Quaternion::Euler(offset);
            t->SetLocalRotation(t->localRotation() * Quaternion::Inverse(a.applied) * now);
            a.applied = now;
            a.offset = offset;
            break;
        }
        case TweenKind::Value: {
            ValueArgs& a = r.As<ValueArgs>();
            TweenValue v;
            // Only the slots the value type uses are interpolated. From 10 to 20, an overshooting
            // e of 1.1 gives 21.
            for (int i = 0; i < a.components; ++i) v.v[i] = a.from.v[i] + (a.to.v[i] - a.from.v[i]) * e;
            if (a.set.index() != 0) Guarded({"setter", "a tween"}, [&] { a.Write(v); });
            break;
        }
        case TweenKind::Sequence: break;
    }
}

// Runs the callbacks due by time t in order and returns whether the sequence is still live. Steps
// that a callback appends are seen by the same loop, and run at once if they are already due.
bool TweenPool::RunSteps(uint32_t index, double t) {
    for (;;) {
        TweenRecord& r = records_[index];
        if (!r.live()) return false;
        if (r.nextStep >= r.steps.size() || r.steps[r.nextStep].at > t + TimeSlack) return true;
        // Moved out: the callback may append to this very list.
        std::function<void()> callback = std::move(r.steps[r.nextStep].callback);
        // Moved on before the call, so a callback that completes its own sequence continues with
        // the next step instead of running itself again.
        ++r.nextStep;
        RunGuarded(callback, "sequence callback");
    }
}

void TweenPool::Finish(uint32_t index) {
    TweenRecord& r = records_[index];
    // Retired before the callback runs: inside it the handle already reads as inactive, and
    // killing the tween there has no effect.
    Retire(r);
    std::function<void()> callback = std::move(r.onComplete);
    RunGuarded(callback, "completion");
}

// The record stays in the active list as Done until Compact frees it, so it cannot be reused while
// a loop over that list is under way.
void TweenPool::Retire(TweenRecord& r) {
    r.state = TweenRecord::State::Done;
    ++r.generation;  // handles to it stop reaching it
    dirty_ = true;
}

void TweenPool::Kill(const TweenHandle& h, bool complete) {
    if (Find(h)) KillRecord(h.index_, complete);
}

// With complete, brings the tween to its end state and runs its completion. Without it, or when
// the target or link is gone, the tween is retired silently.
void TweenPool::KillRecord(uint32_t index, bool complete) {
    TweenRecord& r = records_[index];
    if (!r.live()) return;
    if (complete && !TargetGone(r)) {
        // A tween still in its delay has no start values yet; Apply needs them.
        if (r.state == TweenRecord::State::Waiting) {
            r.state = TweenRecord::State::Running;
            Start(r);
        }
        if (r.kind == TweenKind::Sequence) {
            // A time beyond any step's makes all remaining callbacks due at once, without the
            // waits between them.
            if (!RunSteps(index, 1e300)) return;
        } else {
            Apply(r, 1.0f);
        }
        Finish(index);
        return;
    }
    Retire(r);
}

void TweenPool::KillAll(bool complete) {
    // Indices first: completions may create tweens, which are not part of "all".
    size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) KillRecord(active_[i], complete);
}

int TweenPool::KillTarget(ObjectId id, bool complete) {
    // An empty id would equal the unset target or link of unrelated tweens and kill those too.
    if (id.index == 0) return 0;
    int killed = 0;
    size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenRecord& r = records_[active_[i]];
        // Liveness is checked for each record because a completion run earlier in the loop may
        // have ended it. Such tweens are not counted.
        if (r.live() && (r.target == id || r.link == id)) {
            KillRecord(active_[i], complete);
            ++killed;
        }
    }
    return killed;
}

int TweenPool::activeCount() const {
    int n = 0;
    for (uint32_t i : active_) n += records_[i].live() ? 1 : 0;
    return n;
}

// Drops ended records from the active list, keeping the order of the others, and frees them for
// reuse. With 4, 7 and 9 active and 7 done, the list becomes 4, 9 and index 7 goes to the free
// list.
void TweenPool::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t index = active_[i];
        TweenRecord& r = records_[index];
        if (r.live()) {
            active_[kept++] = index;
            continue;
        }
        r.state = TweenRecord::State::Free;
        // Drop captured state now rather than when the record is reused.
        if (auto* value = std::get_if<ValueArgs>(&r.args)) {
            value->get = std::monostate{};
            value->set = std::monostate{};
        }
        r.onComplete = nullptr;
        // The steps themselves stay until Create clears them, so the list's storage can be reused.
        for (auto& s : r.steps) s.callback = nullptr;
        free_.push_back(index);
    }
    active_.resize(kept);
}

// count is the total number of records wanted, not an addition; a pool that already has as many
// gets no new ones. Both index lists get the same room, so moving records between them does not
// allocate either.
void TweenPool::Reserve(int count) {
    if (count <= 0) return;
    size_t n = static_cast<size_t>(count);
    active_.reserve(n);
    free_.reserve(n);
    while (records_.size() < n) {
        free_.push_back(static_cast<uint32_t>(records_.size()));
        records_.emplace_back().steps.reserve(kFirstSteps);
    }
}

// Retires every live record first, so that old handles stop matching, then frees them all at once.
// No completion runs.
void TweenPool::Clear() {
    for (uint32_t index : active_) {
        TweenRecord& r = records_[index];
        if (r.live()) Retire(r);
    }
    dirty_ = true;
    Compact();
    shakeSeeded_ = false;
}

uint64_t TweenPool::NextShakeSeed() {
    // Seeded on first use after a reset, so that a run's seed (set after the reset) decides the shakes.
    if (!shakeSeeded_) {
        Random r = Random::Derive("tween.shake");
        shakeState_ = (static_cast<uint64_t>(r.NextUInt()) << 32) | r.NextUInt();
        shakeSeeded_ = true;
    }
    // The step is odd, so the 64-bit state takes every value before repeating one and successive
    // shakes get different seeds.
    shakeState_ += 0xD1B54A32D192ED03ull;
    return shakeState_;
}

}  // namespace Engine
