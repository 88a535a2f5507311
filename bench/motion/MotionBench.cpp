// Per-frame cost of the motion modules: running tweens and a whip-sized spring-bone chain. Each also
// reports heap allocations per update, which must be 0.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TimeInternal.h"
#include "engine/springbone/SpringBoneChain.h"
#include "engine/springbone/SpringBoneCollision.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"
#include "tests/support/AllocationCounter.h"

using namespace Engine;

namespace {

// Both benchmarks feed this fixed step in place of measured time, so the simulated motion per
// update does not depend on the machine's speed.
constexpr float Dt = 1.0f / 60.0f;

void Boot() {
    FrameLoop::Reset();
    Application::SetHeadless(true);
    AllocationCounter::RequireInstalled("bench_motion");
}

// Call after the measured loop, with a count taken just before it. The new count is read first, so
// whatever the counter entry itself allocates stays out. The result is an average: 5 allocations
// over 1000 iterations show as 0.005, so even a rare one is not 0.
void ReportAllocations(benchmark::State& state, long long before) {
    double made = static_cast<double>(AllocationCounter::count() - before);
    state.counters["allocs_per_update"] = benchmark::Counter(made / static_cast<double>(state.iterations()));
}

void BM_Tweens1000(benchmark::State& state) {
    Boot();
    constexpr int Count = 1000;
    // Long enough never to finish while measured (about 3 hours of frames), short enough that every frame
    // moves every tween.
    constexpr float Forever = 1e4f;
    TweenModule::Reserve(Count);
    std::vector<SceneObject*> objects;
    for (int i = 0; i < Count / 4; ++i) objects.push_back(SceneObject::Create("tweened"));
    static std::vector<float> values(Count / 4, 0.0f);
    // Four tweens per pass, 250 passes, make the 1000 that the activeCount checks expect; another
    // kind of tween here means changing each Count / 4 as well.
    for (int i = 0; i < Count / 4; ++i) {
        Transform& t = objects[static_cast<size_t>(i)]->transform();
        Tweens::Rotate(t, {360, 90, 0}, Forever).SetEase(Ease::InOutSine);
        Tweens::Move(t, {10, 0, static_cast<float>(i)}, Forever).SetEase(Ease::OutBack);
        Tweens::ShakeRotation(t, Forever, 8.0f, 50, 90.0f, true);
        // The lambdas keep this raw address. The vector is never resized after its construction
        // and, being static, outlives the function, so the address stays valid for as long as a
        // tween may use it.
        float* v = &values[static_cast<size_t>(i)];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, Forever);
    }
    FrameTime::BeginFrame(Dt);  // the tweens start on the frame after their creation
    TweenModule::Update();
    if (TweenModule::activeCount() != Count) state.SkipWithError("tweens did not all start");
    // Taken after the first update, so that creating and starting the tweens is not counted.
    long long before = AllocationCounter::count();
    for (auto _ : state) {
        FrameTime::BeginFrame(Dt);
        TweenModule::Update();
    }
    ReportAllocations(state, before);
    if (TweenModule::activeCount() != Count) state.SkipWithError("tweens finished while measured");
    // Inverted rate: elapsed time divided by Count times the iterations, so an update of 50
    // microseconds reads as 50 nanoseconds per tween.
    state.counters["per_tween"] = benchmark::Counter(Count, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
    Boot();
}
BENCHMARK(BM_Tweens1000);

class BenchSphere : public SpringBoneCollider {
public:
    float radius = 0.2f;
    void Collide(Vector3& p, float r) override { SpringBoneCollision::OutsideSphere(p, r, transform().position(), radius); }
};

class BenchCapsule : public SpringBoneCollider {
public:
    float radius = 0.15f;
    void Collide(Vector3& p, float r) override {
        Vector3 c = transform().position();
        // The segment's ends lie 0.5 either side of the centre along the object's own up axis, so
        // it turns with the object.
        SpringBoneCollision::OutsideCapsule(p, r, c - transform().up() * 0.5f, c + transform().up() * 0.5f, radius);
    }
};

void BM_SpringBoneChain20Bones10Colliders(benchmark::State& state) {
    Boot();
    SceneObject* root = SceneObject::Create("whip");
    Transform* parent = &root->transform();
    // Each bone is the child of the one before. The first sits at the root and the other 19 follow
    // 0.25 apart, 4.75 in all.
    for (int i = 0; i < 20; ++i) {
        Transform& b = SceneObject::Create("bone", parent)->transform();
        b.SetLocalPosition({0, 0, i == 0 ? 0.0f : 0.25f});
        parent = &b;
    }
    SpringBoneChain* chain = root->AddComponent<SpringBoneChain>();
    chain->damping = 0.1f;
    chain->elasticity = 0.05f;
    chain->stiffness = 0.2f;
    chain->inertia = 0.3f;
    chain->radius = 0.05f;
    chain->gravity = {0, -4, 0};
    chain->endOffset = {0, 0, 0.2f};
    chain->radiusDistribution.keys = {{0, 1}, {1, 0.5f}};
    // Along and beside the whip's sweep, so that particles keep hitting some of them.
    for (int i = 0; i < 10; ++i) {
        SceneObject* o = SceneObject::Create("collider");
        float a = static_cast<float>(i) * 0.6f;
        // z runs from 1.0 to 4.6, within the chain's 4.75, while x swings up to 1.5 to either
        // side.
        o->transform().SetPosition({std::sin(a) * 1.5f, 0, 1.0f + static_cast<float>(i) * 0.4f});
        if (i % 2 == 0) chain->colliders.push_back(Ref<SpringBoneCollider>(o->AddComponent<BenchSphere>()));
        else chain->colliders.push_back(Ref<SpringBoneCollider>(o->AddComponent<BenchCapsule>()));
    }
    // One update ahead of the count keeps any first-time work out of the measurement.
    chain->UpdateChain(Dt);
    float angle = 0;
    long long before = AllocationCounter::count();
    for (auto _ : state) {
        angle += 3.0f;
        // 0.01745 turns degrees into radians, so 3 a step gives a full swing every 120 updates:
        // the y angle is near 80 after 30 and near -80 after 90.
        root->transform().SetRotation(Quaternion::Euler(0, std::sin(angle * 0.01745f) * 80.0f, 0));
        chain->UpdateChain(Dt);
    }
    ReportAllocations(state, before);
    // Using the last particle's position keeps the compiler from discarding the simulation's
    // result.
    benchmark::DoNotOptimize(chain->particle(chain->particleCount() - 1).position);
    Boot();
}
BENCHMARK(BM_SpringBoneChain20Bones10Colliders);

}  // namespace

BENCHMARK_MAIN();
