/*
 * Plays particle effects: flags hold the state of a play, and a vector holds the living particles.
 * Play, Stop, Pause, Clear and Simulate reach this system or the whole subtree through
 * ForEachSystem. Frame time comes in through Advance and goes to Step, which ages the living
 * particles, emits new ones and calls Finish once a stop is due and no particle is left. Finish
 * runs the stop action, which may deactivate or destroy the object, so code that has called Step
 * or Finish must not assume the system is still there.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TemplatePool.h"
#include "engine/core/ActiveList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/particles/ParticlesModule.h"

namespace Engine {

namespace {

constexpr float kGravity = 9.81f;

template <typename F>
void WalkSystems(Transform& t, F& f) {
    for (auto& c : t.sceneObject().components())
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) f(*p);
    for (Transform* child : t.children()) WalkSystems(*child, f);
}

}  // namespace

template <typename F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // The walk starts from the object, so it also reaches other particle systems on this same
    // object, not just this one and the descendants.
    WalkSystems(transform(), f);
}

int ParticleSystem::PeakParticles() const {
    if (maxParticles <= 0) return 0;
    // Taking the larger end copes with a range whose min and max are swapped.
    const float lifetime = std::max(0.0f, std::max(startLifetime.min, startLifetime.max));
    // The floor avoids dividing by zero for a cycle without length.
    const float cycle = std::max(duration, 1e-3f);
    // Bursts still alive at once, and the particles of the rate over a lifetime (or one cycle, without looping).
    const float bursts = looping ? std::ceil(lifetime / cycle) + 1 : 1;
    const float emitting = looping ? lifetime : std::min(lifetime, duration);
    // Looping with lifetime 5, duration 2, burst 20 and rate 10 gives ceil(2.5) + 1 = 4 bursts, so
    // 80 + 50 + 1 = 131.
    const float peak = static_cast<float>(std::max(0, burstCount)) * bursts + std::ceil(std::max(0.0f, rateOverTime) * emitting) + 1;
    // The cap is applied while the value is still a float, before a huge rate could reach the
    // conversion to int.
    return static_cast<int>(std::min(peak, static_cast<float>(maxParticles)));
}

void ParticleSystem::Reserve() { particles_.reserve(static_cast<size_t>(PeakParticles())); }

void ParticleSystem::Awake() { Reserve(); }

void ParticleSystem::OnEnable() {
    ParticlesModule::Install();
    // Paired with the Remove in OnDisable.
    ParticlesModule::Systems().Add(this);
    // A copy made ahead of use for a pool waits to be taken before it plays (and draws its seed).
    if (playOnAwake && !TemplatePool::prewarming()) Play(false);
}

void ParticleSystem::OnDisable() {
    ParticlesModule::Systems().Remove(this);
    // An inactive effect keeps nothing of its play; it starts afresh when played again.
    particles_.clear();
    // The flags are reset without going through Finish, so disabling a system runs no stop action.
    playing_ = paused_ = emitting_ = burstDue_ = stopDue_ = false;
    time_ = 0;
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) {
        // A system paused in mid-play just resumes. One paused after its stop, with only leftover
        // particles, goes on to start a new play and keeps those particles.
        if (p.paused_) {
            p.paused_ = false;
            if (p.playing_) return;
        }
        if (!p.playing_) p.StartPlay();
    });
}

void ParticleSystem::StartPlay() {
    // Seeding at every start is what makes a fixed randomSeed repeat its draws.
    random_.Seed(useAutoRandomSeed ? ParticlesModule::NextAutoSeed() : randomSeed);
    // Grows the room only if the settings now call for more than was reserved earlier.
    if (particles_.capacity() < static_cast<size_t>(PeakParticles())) particles_.reserve(static_cast<size_t>(PeakParticles()));
    time_ = 0;
    rateCarry_ = 0;
    playing_ = emitting_ = burstDue_ = true;
    // A new play cancels the stop action still owed by the previous one.
    stopDue_ = false;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& p) { p.StopSelf(behavior); });
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    // Unpausing lets the remaining particles age and die; Advance would otherwise hold them frozen
    // and the stop action would never come.
    paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    // A system that has already stopped keeps its pending stopDue_ for the next Step, so a second
    // Stop does not run the action twice.
    if (!playing_) return;
    playing_ = emitting_ = false;
    stopDue_ = true;
    if (particles_.empty()) Finish();
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) {
        // An idle system has nothing to freeze and is not marked as paused.
        if (p.playing_ || !p.particles_.empty()) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    // Only the particles go: a playing system keeps emitting, and a stopping one finishes at its
    // next Step.
    ForEachSystem(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForEachSystem(withChildren, [t, restart](ParticleSystem& p) {
        if (restart) {
            p.particles_.clear();
            p.playing_ = false;
            p.StartPlay();
        } else if (!p.playing_ && p.particles_.empty()) {
            p.StartPlay();
        }
        // Fixed steps, so that simulating to a time gives the same particles however it is reached.
        const float step = Time::fixedDeltaTime();
        float left = std::max(0.0f, t);
        // Step can end in a stop action that destroys this object, so the reference is tested
        // before p is used again.
        Ref<ParticleSystem> self(&p);
        while (left > 1e-6f && self && (p.playing_ || p.stopDue_ || !p.particles_.empty())) {
            float dt = std::min(step, left);
            // Calls Step rather than Advance, which would refuse to move a paused system.
            p.Step(dt);
            left -= dt;
        }
        if (self && p.IsAlive()) p.paused_ = true;
    });
}

// Only the position moves; nothing is emitted or aged for the time skipped.
void ParticleSystem::SetTime(float t) { time_ = Mathf::Clamp(t, 0.0f, std::max(0.0f, duration)); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Checked before any draw, so a particle refused for lack of room uses up no random numbers.
    // The order of the draws below is part of what a fixed seed reproduces; reordering them
    // changes the look of seeded effects.
    if (particles_.size() >= static_cast<size_t>(std::max(0, maxParticles))) return;
    auto draw = [this](FloatRange r) { return random_.Range(r.min, r.max); };
    Particle p;
    p.startLifetime = p.remainingLifetime = draw(startLifetime);
    float speed = draw(startSpeed);
    p.startSize = draw(startSize);
    p.startColor = Color::Lerp(startColor.min, startColor.max, random_.Value());
    Vector3 position, direction;
    switch (shape) {
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            direction = random_.OnUnitSphere();
            // Mirroring folds the lower half onto the upper one without drawing again.
            if (shape == ParticleShape::Hemisphere && direction.z < 0) direction.z = -direction.z;
            position = direction * (shapeRadius * random_.Value());
            break;
        }
        case ParticleShape::Cone: {
            Vector2 d = random_.InsideUnitCircle();
            position = Vector3(d.x, d.y, 0) * shapeRadius;
            // The same disc point sets both place and tilt: the centre flies straight along +z and
            // the rim at the full coneAngle. At 45 degrees a point halfway out leaves at
            // atan(0.5), about 27 degrees. The clamp stops short of 90, where the tangent runs off
            // to infinity.
            float spread = std::tan(Mathf::Clamp(coneAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            direction = Vector3(d.x * spread, d.y * spread, 1).normalized();
            break;
        }
    }
    // World particles take the object's placement once, at birth; local ones get it on each
    // WorldPosition call.
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().TransformPoint(position);
        p.velocity = transform().TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    if (p.remainingLifetime <= 0) return;
    particles_.push_back(p);
}

void ParticleSystem::Advance(float seconds) {
    // A pending stopDue_ lets an empty system through, since Step is what calls Finish for it.
    if (paused_ || (!playing_ && !stopDue_ && particles_.empty())) return;
    Step(seconds);
}

void ParticleSystem::Step(float dt) {
    // Living particles age and move first; those born in this step start fresh at its end.
    Vector3 gravity = Vector3(0, -kGravity * gravityModifier, 0) * dt;
    // Gravity points down in the world, so it is turned into the object's current axes on each
    // step.
    if (simulationSpace == ParticleSimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) {
            // The last particle fills the gap, and i stays put so that the moved one is aged in
            // this step too. This is why particles keep no order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * dt;
        ++i;
    }

    float remaining = dt;
    // Each pass covers the part of dt that falls in one cycle. With duration 1, time_ 0.9 and dt
    // 0.3, the passes take 0.1 and 0.2, with the new cycle's burst between them.
    while (emitting_) {
        if (burstDue_) {
            burstDue_ = false;
            Emit(burstCount);
        }
        if (duration <= 0) {
            // A cycle without length: its burst only, once a step when looping.
            if (looping) {
                burstDue_ = true;
            } else {
                emitting_ = false;
                stopDue_ = true;
            }
            break;
        }
        float step = std::min(remaining, duration - time_);
        // Fractions of a particle carry over: at rate 10 and steps of 0.016 each adds 0.16, so the
        // seventh reaches 1.12, one is born and 0.12 stays.
        rateCarry_ += rateOverTime * step;
        // The margin keeps float sums such as ten steps of 0.1 from coming out one particle short.
        int born = static_cast<int>(rateCarry_ + 1e-4f);
        // The carry may dip just below zero because of the margin, which keeps the long-run count
        // right.
        rateCarry_ -= static_cast<float>(born);
        Emit(born);
        time_ += step;
        remaining -= step;
        if (time_ < duration) break;
        if (looping) {
            time_ = 0;
            burstDue_ = true;
            // A step ending exactly on the cycle's end leaves the next burst to the following
            // step.
            if (remaining <= 0) break;
        } else {
            time_ = duration;
            // Emission ends here, but playing_ stays set until Finish, so the play lasts until its
            // particles have died.
            emitting_ = false;
            stopDue_ = true;
        }
    }
    if (stopDue_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
    // Cleared before the action runs, so a listener that calls Play starts a fresh play that
    // nothing here resets afterwards.
    playing_ = emitting_ = stopDue_ = burstDue_ = false;
    switch (stopAction) {
        case ParticleSystemStopAction::None: break;
        case ParticleSystemStopAction::Callback: {
            Ref<SceneObject> object(&sceneObject());
            auto& comps = sceneObject().components();
            for (size_t i = 0; i < comps.size() && object; ++i) {
                auto* listener = dynamic_cast<ParticleSystemStopListener*>(comps[i].get());
                auto* b = dynamic_cast<Behaviour*>(comps[i].get());
                // A listener that is a Behaviour hears the call only while active and enabled; any
                // other listener always does.
                if (listener && (!b || b->isActiveAndEnabled())) listener->OnParticleSystemStopped();
            }
            break;
        }
        case ParticleSystemStopAction::Disable: sceneObject().SetActive(false); break;
        case ParticleSystemStopAction::Destroy:
            // A pooled effect goes back to its pool instead.
            if (!TemplatePool::Park(sceneObject())) SceneObject::Destroy(&sceneObject());
            break;
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    // Local particles follow the object's position and rotation, but its scale is left out.
    return simulationSpace == ParticleSimulationSpace::World ? p.position
                                                             : transform().position() + transform().rotation() * p.position;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    return sizeOverLifetime.keyCount() > 0 ? p.startSize * sizeOverLifetime.Evaluate(p.age01()) : p.startSize;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    Color c = p.startColor;
    // The curve scales alpha alone; the colour drawn at birth stays.
    if (alphaOverLifetime.keyCount() > 0) c.a *= alphaOverLifetime.Evaluate(p.age01());
    return c;
}

}  // namespace Engine
