#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {

// A value drawn uniformly between min and max for each new particle.
struct FloatRange {
    float min = 0;
    float max = 0;
};

// A colour drawn for each new particle, each channel uniformly between min and max (one draw for all four).
struct ColorRange {
    Color min = Color::white();
    Color max = Color::white();
};

// Local: particles move with the system's object; World: once born they stay where they are in the world.
enum class ParticleSimulationSpace { Local, World };

// Where particles are born and which way they start, in the object's local axes: Sphere and Hemisphere
// (its +z half) fill a ball of shapeRadius and fly outwards; Cone is born on a disc of shapeRadius facing +z
// and flies within coneAngle degrees of +z.
enum class ParticleShape { Sphere, Hemisphere, Cone };

// What happens once a system has stopped and its last particle has died: nothing, the object's behaviours
// that are ParticleSystemStopListeners hear OnParticleSystemStopped, the object is deactivated, or it is
// destroyed.
enum class ParticleSystemStopAction { None, Callback, Disable, Destroy };

// StopEmitting lets the living particles finish; StopEmittingAndClear removes them at once.
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

// One living particle. position and velocity are in the system's simulation space (the object's local
// space, unscaled, for Local; world space for World), in units and units per second.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color startColor;
    float startSize = 1;
    float startLifetime = 1;       // seconds
    float remainingLifetime = 1;   // seconds; the particle dies at 0
    // 0 when born, 1 when it dies.
    float age01() const { return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

// A behaviour on a particle system's object that wants to hear when the system has stopped (stop action
// Callback).
class ParticleSystemStopListener {
public:
    virtual ~ParticleSystemStopListener() = default;
    virtual void OnParticleSystemStopped() = 0;
};

// A particle effect simulated on the CPU after LateUpdate, drawn by the renderer from particles(). A play
// runs cycles of duration seconds (one, or repeating with looping); each cycle emits burstCount particles at
// its start and rateOverTime per second through it. A system stops when asked or, without looping, after its
// cycle; once its last particle has died its stop action runs.
class ParticleSystem : public Behaviour {
public:
    // Seconds of one cycle.
    float duration = 5;
    bool looping = true;
    // Plays when the object becomes active.
    bool playOnAwake = true;
    FloatRange startLifetime{5, 5};  // seconds
    FloatRange startSpeed{5, 5};     // units per second
    FloatRange startSize{1, 1};      // units
    ColorRange startColor;
    // Multiples of the earth's 9.81 units per second squared, downwards in the world.
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    // Particles beyond this many are not born.
    int maxParticles = 1000;
    float rateOverTime = 10;
    int burstCount = 0;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float coneAngle = 25;
    // Size and alpha multipliers over a particle's life (0 to 1); an empty curve is 1.
    AnimationCurve sizeOverLifetime;
    AnimationCurve alphaOverLifetime;
    // Advances with unscaled time (menus that animate while the game is paused).
    bool useUnscaledTime = false;
    // With the automatic seed each play draws a new seed; without it every play repeats randomSeed's draws.
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;

    // withChildren (true when not given): the particle systems of the descendants too.
    // Starts a play from the start of a cycle, or resumes a paused one; a playing system goes on as it is.
    void Play() { Play(true); }
    void Play(bool withChildren);
    void Stop() { Stop(true); }
    void Stop(bool withChildren, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Freezes the system; Play resumes it.
    void Pause() { Pause(true); }
    void Pause(bool withChildren);
    // Removes every particle.
    void Clear() { Clear(true); }
    void Clear(bool withChildren);
    // Fast-forwards by t seconds in fixed steps (from a fresh play with restart) and leaves the system
    // paused there.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    // Adds count particles now.
    void Emit(int count);

    // From Play until Stop, or for a play without looping until its last particle has died after its cycle.
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    bool IsEmitting() const { return emitting_ && !paused_; }
    bool IsStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    // Playing or with particles left.
    bool IsAlive() const { return playing_ || !particles_.empty(); }

    // Seconds into the current cycle.
    float time() const { return time_; }
    // Moves the playback position within the cycle, clamped to [0, duration].
    void SetTime(float t);

    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Valid until the next update of the system; no particle is in any order.
    std::span<const Particle> particles() const { return particles_; }
    Vector3 WorldPosition(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    // The most particles a play has alive at once (bursts and rate over the lifetime, at most maxParticles):
    // what the system and its renderer keep room for.
    int PeakParticles() const;
    // Keeps room for PeakParticles; done on Awake, and at load for a system that wakes only in play.
    void Reserve();

    // Advances by seconds; the frame hook calls it with the frame's (scaled or unscaled) time.
    void Advance(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <typename F>
    void ForEachSystem(bool withChildren, F&& f);
    void StartPlay();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void Step(float dt);
    void Finish();
    void EmitOne();

    std::vector<Particle> particles_;
    Random random_;
    float time_ = 0;
    float rateCarry_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    bool burstDue_ = false;
    bool stopDue_ = false;  // a play ended: the stop action runs once the last particle has died
};

}  // namespace Engine
