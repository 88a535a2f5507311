/*
 * Turns tween requests into records in TweenPool and hands back handles to them. A factory first
 * has the pool create a record of the wanted kind, then fills in that kind's arguments; the order
 * matters because As only accepts the alternative the record already holds. Nothing is animated
 * and no getter is called here: start values keep their defaults until the pool starts the tween.
 * Sequences need no arguments and are built up through the returned object.
 */
#include "engine/tween/Tweens.h"

#include <cassert>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenPool.h"

namespace Engine {

namespace {

// For handles fresh from Create. The reference stays valid while further records are created,
// since the pool's deque does not move them.
TweenRecord& RecordOf(TweenHandle h) {
    TweenRecord* r = TweenPool::Get().Find(h);
    assert(r && "a tween just created is live");
    return *r;
}

// components has to match T: 1 for float and double, 3 for Vector3, 4 for Color. There is no
// target object, so only a link can tie the tween to an owner.
template <typename T>
TweenHandle MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration, int components) {
    assert(getter && setter && "Tweens::To needs a getter and a setter");
    TweenHandle h = TweenPool::Get().Create(TweenKind::Value, nullptr, duration);
    ValueArgs& a = RecordOf(h).As<ValueArgs>();
    a.components = components;
    a.to = TweenValue::Of(end);
    // The exact std::function type picks the variant alternative, so a float getter lands in the
    // float slot although it could also convert to the double one.
    a.get = std::move(getter);
    a.set = std::move(setter);
    return h;
}

}  // namespace

TweenHandle Tweens::Rotate(Transform& target, Vector3 eulerAngles, float duration, Space space) {
    TweenHandle h = TweenPool::Get().Create(TweenKind::Rotate, &target, duration);
    TweenRecord& r = RecordOf(h);
    r.As<RotateArgs>().euler = eulerAngles;
    r.space = space;
    return h;
}

TweenHandle Tweens::RotateTo(Transform& target, Quaternion worldRotation, float duration) {
    TweenHandle h = TweenPool::Get().Create(TweenKind::RotateTo, &target, duration);
    RecordOf(h).As<RotateToArgs>().to = worldRotation.normalized();
    return h;
}

TweenHandle Tweens::Move(Transform& target, Vector3 worldPosition, float duration) {
    TweenHandle h = TweenPool::Get().Create(TweenKind::Move, &target, duration);
    RecordOf(h).As<MoveArgs>().to = worldPosition;
    return h;
}

TweenHandle Tweens::Scale(Transform& target, Vector3 localScale, float duration) {
    TweenHandle h = TweenPool::Get().Create(TweenKind::Scale, &target, duration);
    // Move fills the same MoveArgs; only the record's kind tells a local scale from a world
    // position.
    RecordOf(h).As<MoveArgs>().to = localScale;
    return h;
}

TweenHandle Tweens::LookAt(Transform& target, Vector3 worldPoint, float duration, Vector3 up) {
    TweenHandle h = TweenPool::Get().Create(TweenKind::LookAt, &target, duration);
    LookAtArgs& a = RecordOf(h).As<LookAtArgs>();
    a.point = worldPoint;
    a.up = up;
    return h;
}

TweenHandle Tweens::ShakeRotation(Transform& target, float duration, Vector3 strength, int vibrato, float randomness,
                                  bool fadeOut) {
    TweenHandle h = TweenPool::Get().Create(TweenKind::ShakeRotation, &target, duration);
    ShakeArgs& a = RecordOf(h).As<ShakeArgs>();
    a.strength = strength;
    // Whole segments, at least one: vibrato 10 over 0.5 s gives 5, while over 0.04 s the product
    // 0.4 rounds to 0 and is raised to 1. A negative vibrato counts as 0.
    a.segments = std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(vibrato, 0)) * duration)));
    a.randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    a.fadeOut = fadeOut;
    a.seed = TweenPool::Get().NextShakeSeed();
    // Drawn from the stored seed, so the seed alone determines the first direction.
    a.direction = Random(a.seed).OnUnitSphere();
    return h;
}

TweenHandle Tweens::ToValue(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
    return MakeValue(std::move(g), std::move(s), end, duration, 1);
}
TweenHandle Tweens::ToValue(std::function<double()> g, std::function<void(double)> s, double end, float duration) {
    return MakeValue(std::move(g), std::move(s), end, duration, 1);
}
TweenHandle Tweens::ToValue(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float duration) {
    return MakeValue(std::move(g), std::move(s), end, duration, 3);
}
TweenHandle Tweens::ToValue(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
    return MakeValue(std::move(g), std::move(s), end, duration, 4);
}

TweenHandle Tweens::FadeColor(std::function<Color()> g, std::function<void(Color)> s, float endAlpha, float duration) {
    assert(g && s && "Tweens::Fade needs a getter and a setter");
    TweenHandle h = TweenPool::Get().Create(TweenKind::Value, nullptr, duration);
    ValueArgs& a = RecordOf(h).As<ValueArgs>();
    // The colour is read again each frame so that only its alpha is the tween's.
    a.alphaOnly = true;
    // The end value is a single float, the alpha, so components stays at its default of 1.
    a.to = TweenValue::Of(endAlpha);
    a.get = std::move(g);
    a.set = std::move(s);
    return h;
}

Sequence Tweens::CreateSequence() {
    return TweenPool::AsSequence(TweenPool::Get().Create(TweenKind::Sequence, nullptr, 0.0f));
}

Sequence Tweens::DelayedCall(float seconds, std::function<void()> callback) {
    return CreateSequence().SetDelay(seconds).AppendCallback(std::move(callback));
}

// Matching goes by object id; a null target kills nothing and returns 0.
int Tweens::Kill(const Object* target, bool complete) {
    return target ? TweenPool::Get().KillTarget(target->id(), complete) : 0;
}

}  // namespace Engine
