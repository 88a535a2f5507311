#include "engine/effects/EffectsModule.h"

#include <array>
#include <cmath>

#include "engine/core/ActiveList.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/effects/ImpulseListener.h"
#include "engine/effects/ImpulseSource.h"
#include "engine/math/Mathf.h"

namespace Engine {

namespace {

struct Impulse {
    double start = 0;
    float strength = 0, duration = 0, frequency = 0;
    float phase[6] = {};  // radians, one per axis: 3 of displacement, 3 of turn
};

// Enough for every slap of a busy frame; a fixed array keeps generating free of allocation.
constexpr size_t kMaxImpulses = 16;

// What one run has made: the impulses in play and the stream their phases are drawn from. The frame loop's
// reset rebuilds it.
struct EffectsRun {
    std::array<Impulse, kMaxImpulses> impulses;
    size_t count = 0;
    Random random = Random::Derive("impulse");
};

struct EffectsState {
    bool installed = false;
    EffectsRun run;
};

EffectsState& effectsState() {
    static EffectsState s;
    return s;
}

void Expire(double now) {
    auto& s = effectsState();
    size_t kept = 0;
    for (size_t i = 0; i < s.run.count; ++i)
        if (now - s.run.impulses[i].start < s.run.impulses[i].duration) s.run.impulses[kept++] = s.run.impulses[i];
    s.run.count = kept;
}

// The summed signal of every live impulse: each axis a sine at its own phase under an envelope that falls
// from the impulse's strength to 0 as (1 - age / duration) squared.
void Signal(double now, Vector3& position, Vector3& rotation) {
    position = rotation = Vector3::zero();
    for (size_t i = 0; i < effectsState().run.count; ++i) {
        const Impulse& im = effectsState().run.impulses[i];
        float age = static_cast<float>(now - im.start);
        float u = im.duration > 0 ? age / im.duration : 1.0f;
        if (u >= 1) continue;
        float envelope = im.strength * (1 - u) * (1 - u);
        float w = 2 * Mathf::PI * im.frequency * age;
        for (int k = 0; k < 3; ++k) {
            position[k] += envelope * std::sin(w + im.phase[k]);
            rotation[k] += envelope * std::sin(w + im.phase[3 + k]);
        }
    }
}

}  // namespace

ActiveList<ImpulseListener>& EffectsModule::Listeners() {
    static ActiveList<ImpulseListener> list;
    return list;
}

bool EffectsModule::installed() { return effectsState().installed; }

void EffectsModule::Install() {
    if (effectsState().installed) return;
    effectsState().installed = true;
    // Off before anything of the frame reads or moves the camera; on after LateUpdate, before drawing.
    FrameLoop::AddHook(FramePhase::Input, HookOrder::ShakeRemoval, [] { Listeners().ForEach([](ImpulseListener& l) { l.RemoveShake(); }); });
    FrameLoop::AddHook(FramePhase::LateFrame, HookOrder::ShakeApply, [] {
        const double now = Time::time();
        Expire(now);
        Vector3 position, rotation;
        Signal(now, position, rotation);
        Listeners().ForEach([&](ImpulseListener& l) { l.ApplyShake(position, rotation); });
    });
    FrameLoop::AddResetHook([] {
        Listeners().Clear();
        effectsState().run = EffectsRun{};
    });
}

void EffectsModule::AddImpulse(float strength, float duration, float frequency) {
    Install();
    auto& s = effectsState();
    Expire(Time::time());
    if (s.run.count == kMaxImpulses) {
        for (size_t i = 1; i < s.run.count; ++i) s.run.impulses[i - 1] = s.run.impulses[i];
        --s.run.count;
    }
    Impulse& im = s.run.impulses[s.run.count++];
    im.start = Time::time();
    im.strength = strength;
    im.duration = duration;
    im.frequency = frequency;
    // A phase a quarter turn on from the start of the sine, give or take, so that the first frame moves.
    for (float& p : im.phase) p = s.run.random.Range(0.25f, 0.75f) * Mathf::PI;
}

int EffectsModule::activeImpulseCount() {
    Expire(Time::time());
    return static_cast<int>(effectsState().run.count);
}

void EffectsModule::RegisterTypes(TypeRegistry& r) {
    r.Add<ImpulseSource, Behaviour>("Engine::ImpulseSource")
        .Field("strength", &ImpulseSource::strength)
        .Field("duration", &ImpulseSource::duration)
        .Field("frequency", &ImpulseSource::frequency)
        .Method("GenerateImpulse", static_cast<void (ImpulseSource::*)()>(&ImpulseSource::GenerateImpulse));
    r.Add<ImpulseListener, Behaviour>("Engine::ImpulseListener")
        .Field("positionGain", &ImpulseListener::positionGain)
        .Field("rotationGain", &ImpulseListener::rotationGain);
}

}  // namespace Engine
