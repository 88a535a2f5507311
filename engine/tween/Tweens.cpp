#include "engine/tween/Tweens.h"

#include <cassert>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenPool.h"

namespace Engine {

namespace {

TweenRecord& RecordOf(TweenHandle h) {
    TweenRecord* r = TweenPool::Get().Find(h);
    assert(r && "a tween just created is live");
    return *r;
}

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
template <typename T>
T Load(const TweenValue& v);
template <>
float Load<float>(const TweenValue& v) { return static_cast<float>(v.v[0]); }
template <>
double Load<double>(const TweenValue& v) { return v.v[0]; }
template <>
Vector3 Load<Vector3>(const TweenValue& v) {
    return {static_cast<float>(v.v[0]), static_cast<float>(v.v[1]), static_cast<float>(v.v[2])};
}
template <>
Color Load<Color>(const TweenValue& v) {
    return {static_cast<float>(v.v[0]), static_cast<float>(v.v[1]), static_cast<float>(v.v[2]),
            static_cast<float>(v.v[3])};
}

template <typename T>
TweenHandle MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration, int components) {
    assert(getter && setter && "Tweens::To needs a getter and a setter");
    TweenHandle h = TweenPool::Get().Create(TweenKind::Value, nullptr, duration);
    ValueArgs& a = RecordOf(h).As<ValueArgs>();
    a.components = components;
    Store(end, a.to);
    a.get = [g = std::move(getter)](TweenValue& v) { Store(g(), v); };
    a.set = [s = std::move(setter)](const TweenValue& v) { s(Load<T>(v)); };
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
    a.segments = std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(vibrato, 0)) * duration)));
    a.randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    a.fadeOut = fadeOut;
    a.seed = TweenPool::Get().NextShakeSeed();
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
    // The colour is read again each frame so that only its alpha is the tween's.
    std::function<float()> alpha = [g] { return g().a; };
    std::function<void(float)> write = [g, s = std::move(s)](float a) {
        Color c = g();
        c.a = a;
        s(c);
    };
    return MakeValue(std::move(alpha), std::move(write), endAlpha, duration, 1);
}

Sequence Tweens::CreateSequence() {
    return TweenPool::AsSequence(TweenPool::Get().Create(TweenKind::Sequence, nullptr, 0.0f));
}

Sequence Tweens::DelayedCall(float seconds, std::function<void()> callback) {
    return CreateSequence().SetDelay(seconds).AppendCallback(std::move(callback));
}

int Tweens::Kill(const Object* target, bool complete) {
    return target ? TweenPool::Get().KillTarget(target->id(), complete) : 0;
}

}  // namespace Engine
