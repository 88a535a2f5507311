/*
 * Steps a TestWorld in fixed frames and checks how a particle system gives birth to particles,
 * ages them, stops and starts again. Two helpers build the systems, and both hold back activation
 * until the fields are set, one with an activation batch and the other by switching the object off
 * and on. The tests then start the system, advance the world and read its count, clock and state.
 * Stops and births show up at frame steps, so the checked times keep clear of the exact limits or
 * allow about a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// A system set up before it wakes, as a loaded one is: fields are in place when OnEnable runs.
template <typename F>
ParticleSystem* MakeSystem(TestWorld& w, const char* name, F&& configure) {
    // Holds activation back until the batch is destroyed at the return, after configure has run.
    // Without it, a system with playOnAwake would start on its default fields.
    SceneObject::ActivationBatch batch;
    auto* p = w.Create(name)->AddComponent<ParticleSystem>();
    configure(*p);
    return p;
}

// Goes on the same object as the system, where the Callback stop action reaches it. It counts the
// stops and keeps the time of the last one; -1 means none so far.
struct StopCounter : Behaviour, ParticleSystemStopListener {
    int stops = 0;
    double at = -1;
    void OnParticleSystemStopped() override {
        ++stops;
        at = Time::time();
    }
};

// A one-second burst effect: 10 particles at once, each living 0.5 s.
ParticleSystem* Burst(SceneObject* o, ParticleSystemStopAction action) {
    // The object is off while the fields are set, so activation finds them complete. playOnAwake
    // is false, which leaves the start to each test.
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->looping = false;
    p->duration = 1;
    // No steady flow, so the burst is the sole source and the count is 10 or 0.
    p->rateOverTime = 0;
    p->burstCount = 10;
    p->startLifetime = {0.5f, 0.5f};
    p->stopAction = action;
    o->SetActive(true);
    return p;
}

}  // namespace

TEST(ParticleSystem, StopsAfterItsDurationOnceTheLastParticleDiedAndCallsBack) {
    TestWorld w(0.05f);
    SceneObject* o = w.Create("fx");
    auto* counter = o->AddComponent<StopCounter>();
    ParticleSystem* p = Burst(o, ParticleSystemStopAction::Callback);
    p->Play();
    w.Step();
    // The burst is born in the first step after Play.
    EXPECT_EQ(p->particleCount(), 10);
    EXPECT_TRUE(p->IsPlaying());
    // Now at about 0.65 s: past the particles' 0.5 s of life but short of the 1 s cycle, so the
    // system is empty and still playing.
    w.StepSeconds(0.6);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->IsPlaying()) << "the cycle of 1 s has not ended";
    EXPECT_EQ(counter->stops, 0);
    w.StepSeconds(0.5);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->IsStopped());
    ASSERT_EQ(counter->stops, 1);
    // The stop is noticed at a frame step, so it may come up to one frame of 0.05 s away from 1 s.
    EXPECT_NEAR(counter->at, 1.0, 0.051);
    w.StepSeconds(2);
    EXPECT_EQ(counter->stops, 1) << "a stop is heard once";
    // The Callback action leaves the object active, unlike Disable and Destroy in the next test.
    EXPECT_TRUE(o->activeSelf());

    p->Play();
    w.StepSeconds(1.1);
    EXPECT_EQ(counter->stops, 2) << "each play ends with its own stop";
}

TEST(ParticleSystem, StopActionsDisableOrDestroyTheObject) {
    TestWorld w(0.05f);
    SceneObject* a = w.Create("disabled");
    SceneObject* b = w.Create("destroyed");
    Burst(a, ParticleSystemStopAction::Disable)->Play();
    Burst(b, ParticleSystemStopAction::Destroy)->Play();
    // The Ref turns false once the object is destroyed, while the raw pointer b could not be
    // tested after that.
    Ref<SceneObject> rb(b);
    // 0.9 s is before the end of the 1 s cycle and the next 0.2 s go past it, so the two checks
    // stand on either side of the stop.
    w.StepSeconds(0.9);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(rb);
    w.StepSeconds(0.2);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(rb);
}

TEST(ParticleSystem, ALoopingSystemPlaysUntilStoppedThenLetsItsParticlesFinish) {
    TestWorld w(0.05f);
    SceneObject* o = w.Create("fx");
    auto* counter = o->AddComponent<StopCounter>();
    ParticleSystem* p = Burst(o, ParticleSystemStopAction::Callback);
    // Can still be changed after activation, because play has not begun.
    p->looping = true;
    p->Play();
    w.StepSeconds(3.02);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_NEAR(p->time(), 0.0f, 0.06f) << "a new cycle began at 3 s";
    // 10 and not more: the particles of the earlier bursts lived 0.5 s and are gone before the
    // next cycle starts.
    EXPECT_EQ(p->particleCount(), 10) << "its burst came with it";
    p->Stop();
    // Stop ends playing at once, but the system stays alive while it has particles, and the
    // callback waits for the last of them.
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->IsAlive());
    w.StepSeconds(0.3);
    EXPECT_EQ(counter->stops, 0) << "particles are still alive";
    // The last burst is now about 0.6 s old, past its 0.5 s of life.
    w.StepSeconds(0.3);
    EXPECT_EQ(counter->stops, 1);
    EXPECT_FALSE(p->IsAlive());
}

TEST(ParticleSystem, RatesRangesAndTheParticleLimitShapeWhatIsBorn) {
    TestWorld w(0.1f);
    ParticleSystem* p = MakeSystem(w, "fx", [](ParticleSystem& p) {
        p.duration = 10;
        p.rateOverTime = 20;
        // Longer than the whole test, so no particle dies and the count equals the births.
        p.startLifetime = {5, 5};
        p.startSize = {0.2f, 0.4f};
        p.startColor = {Color(1, 0, 0, 1), Color(1, 1, 0, 1)};
        p.startSpeed = {2, 3};
        p.maxParticles = 30;
    });
    // Ten frames of 0.1 s make one second. Nothing calls Play here: the system started on
    // activation.
    w.Step(10);
    EXPECT_EQ(p->particleCount(), 20) << "20 a second for one second";
    for (const Particle& q : p->particles()) {
        EXPECT_GE(q.startSize, 0.2f);
        EXPECT_LE(q.startSize, 0.4f);
        // Both ends of the colour range have red at 1, so only green can vary.
        EXPECT_FLOAT_EQ(q.startColor.r, 1);
        EXPECT_GE(q.startColor.g, 0);
        EXPECT_LE(q.startColor.g, 1);
        float speed = q.velocity.magnitude();
        // The small margin covers rounding in the vector's length.
        EXPECT_GE(speed, 2 - 1e-4f);
        EXPECT_LE(speed, 3 + 1e-4f);
        EXPECT_GE(q.velocity.z, 0) << "a cone flies forwards";
    }
    // Without the limit there would be 40 particles after two seconds.
    w.Step(10);
    EXPECT_EQ(p->particleCount(), 30) << "the limit holds";
}

TEST(ParticleSystem, GravityPullsParticlesDownInTheWorld) {
    // 1/64 is exact in binary, so 64 frames add up to one second without drift.
    TestWorld w(1.0f / 64.0f);
    ParticleSystem* p = MakeSystem(w, "fx", [](ParticleSystem& p) {
        p.playOnAwake = false;
        p.rateOverTime = 0;
        // With no speed and no radius, the particle starts at the centre and gravity alone moves
        // it.
        p.startSpeed = {0, 0};
        p.gravityModifier = 1;
        p.shapeRadius = 0;
    });
    // Local +z now points down the world's x: gravity must still pull down the world's y.
    p->transform().SetEulerAngles({0, 0, 90});
    // Emitted before Play, so this particle falls for the full second.
    p->Emit(1);
    p->Play();
    w.StepSeconds(1);
    ASSERT_GE(p->particleCount(), 1);
    Vector3 at = p->WorldPosition(p->particles()[0]);
    // Half of 9.81 times one second squared is 4.905. Adding gravity frame by frame can be off by
    // about 9.81 / 64 / 2 = 0.077, which the tolerance covers.
    EXPECT_NEAR(at.y, -0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(at.z, 0.0f, 1e-3f);
}

TEST(ParticleSystem, AFixedSeedRepeatsItsParticlesAndTheAutomaticSeedDoesNot) {
    TestWorld w;
    auto make = [&](bool autoSeed, uint32_t seed) {
        return MakeSystem(w, "fx", [&](ParticleSystem& p) {
            p.useAutoRandomSeed = autoSeed;
            // Set for the automatic systems as well: c and d share 42, so they would match if the
            // automatic seed did not replace it.
            p.randomSeed = seed;
            p.shape = ParticleShape::Sphere;
            p.startSpeed = {1, 5};
            p.rateOverTime = 0;
            p.burstCount = 5;
        });
    };
    ParticleSystem* a = make(false, 42);
    ParticleSystem* b = make(false, 42);
    ParticleSystem* c = make(true, 42);
    ParticleSystem* d = make(true, 42);
    w.Step();
    ASSERT_EQ(a->particleCount(), 5);
    auto same = [](ParticleSystem* x, ParticleSystem* y) {
        for (int i = 0; i < 5; ++i)
            if (!(x->particles()[i].velocity == y->particles()[i].velocity)) return false;
        return true;
    };
    EXPECT_TRUE(same(a, b));
    EXPECT_FALSE(same(c, d));
    EXPECT_FALSE(same(a, c));
}

TEST(ParticleSystem, SimulateFastForwardsInFixedStepsAndLeavesTheSystemPaused) {
    TestWorld w(0.02f);
    auto make = [&] {
        return MakeSystem(w, "fx", [](ParticleSystem& p) {
            p.playOnAwake = false;
            p.useAutoRandomSeed = false;
            // The same seed for both systems, so particle i of one can be compared with particle i
            // of the other.
            p.randomSeed = 7;
            p.rateOverTime = 10;
            p.gravityModifier = 0.5f;
            p.duration = 2;
            p.looping = false;
        });
    };
    ParticleSystem* played = make();
    ParticleSystem* simulated = make();
    played->Play();
    w.StepSeconds(0.5);
    // Covers in one call the half second that the other system played frame by frame. At 10 a
    // second, both then hold 5 particles.
    simulated->Simulate(0.5f);
    EXPECT_NEAR(simulated->time(), 0.5f, 1e-4f);
    EXPECT_TRUE(simulated->IsPaused());
    ASSERT_EQ(simulated->particleCount(), played->particleCount());
    ASSERT_EQ(simulated->particleCount(), 5);
    for (int i = 0; i < 5; ++i) {
        Vector3 d = simulated->particles()[i].position - played->particles()[i].position;
        EXPECT_LT(d.magnitude(), 1e-3f);
    }
    w.StepSeconds(0.5);
    EXPECT_NEAR(simulated->time(), 0.5f, 1e-4f) << "paused";
    // Simulating the same 0.5 s again starts from zero: going on from the paused state would have
    // given 10 particles.
    simulated->Simulate(0.5f);
    EXPECT_EQ(simulated->particleCount(), 5) << "a restart, not a continuation";
    simulated->Play();
    w.StepSeconds(0.2);
    EXPECT_NEAR(simulated->time(), 0.7f, 1e-3f) << "Play resumes where Simulate left it";
}

TEST(ParticleSystem, PlayOnAwakeStartsWhenTheObjectIsActivatedAndDeactivationClears) {
    TestWorld w(0.1f);
    SceneObject* o = w.Create("fx");
    auto* p = o->AddComponent<ParticleSystem>();
    // Adding the component to an active object wakes it at once, so it plays before any step.
    EXPECT_TRUE(p->IsPlaying());
    w.Step(5);
    EXPECT_GT(p->particleCount(), 0);
    o->SetActive(false);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(p->IsPlaying());
    // The clock starts over at 0 and does not go on from the half second played before.
    EXPECT_FLOAT_EQ(p->time(), 0.0f);
}
