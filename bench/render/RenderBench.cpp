// Frame times of a level-sized scene (about 200 renderers, a whip, a particle effect, shadows) drawn in a
// window for 600 frames, and the same frames on the null device (culling and sorting only).
//
//   xvfb-run -a ./build/bench/render/bench_render [--frames N] [--screen WxH]
//
// Prints the median and 99th-percentile frame time of each, the processor time a frame takes (all threads,
// the software renderer's included: steadier than wall time on a busy machine) and the allocations per steady
// frame. NOSHADOW=1 or HARDSHADOW=1 in the environment draw without shadows or with hard ones.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TubeRenderer.h"
#include "engine/render/Window.h"
#include "bench/support/FrameTimes.h"
#include "tests/support/AllocationCounter.h"

using namespace Engine;

namespace {

// What Build hands to Run and Animate: the camera and the transforms that move in every frame. The
// pointers refer to objects of the scene and do not own them, so a Level is of use only until the
// next FrameLoop::Reset.
struct Level {
    Camera* camera = nullptr;
    std::vector<Transform*> enemies;
    std::vector<Transform*> bones;
    int renderers = 0;
};

// Position and scale are local to the parent; without one they are world values. The renderer is
// returned so that the caller can change it further, as the ground does to stop casting shadows.
MeshRenderer* Shape(PrimitiveType type, Vector3 position, Vector3 scale, Color color, Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create("shape", parent);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>(type);
    r->SetColor(color);
    return r;
}

// Uses fixed positions and no random numbers, so each call lays out the same level. It makes 198
// renderers: 2 for ground and road, 128 for 32 enemies of 4 parts, 56 for 28 trees of 2 parts, 10
// props, the whip and the particle effect.
Level Build() {
    Level l;
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 4.2f, -7.5f});
    cam->transform().SetEulerAngles({24, 0, 0});
    l.camera = cam->AddComponent<Camera>();
    l.camera->farClipPlane = 200;
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform().SetEulerAngles({48, -38, 0});
    // Only the presence of a variable counts, so NOSHADOW=0 also turns shadows off. NOSHADOW wins
    // when both are set.
    sun->AddComponent<Light>()->shadows = std::getenv("NOSHADOW") ? LightShadows::None : std::getenv("HARDSHADOW") ? LightShadows::Hard : LightShadows::Soft;

    // The ground only receives shadows, as in a level.
    Shape(PrimitiveType::Plane, {0, 0, 40}, {8, 1, 10}, {0.42f, 0.68f, 0.36f, 1})->castShadows = false;
    // The slab is 0.04 high and centred at 0.02, so its top lies at 0.04, just above the ground at
    // 0, and the two surfaces do not fight over the same depth.
    Shape(PrimitiveType::Cube, {0, 0.02f, 40}, {3.2f, 0.04f, 90}, {0.8f, 0.68f, 0.48f, 1})->castShadows = false;
    l.renderers = 2;
    // Groups of enemies along the road: body, head and two legs each.
    for (int g = 0; g < 8; ++g)
        for (int e = 0; e < 4; ++e) {
            SceneObject* root = SceneObject::Create("enemy");
            // Four abreast from -1.5 to 1.5, with every second one 0.6 further back; groups are 10
            // apart. The last enemy, g 7 and e 3, stands at (1.5, 0, 74.6).
            root->transform().SetPosition({-1.5f + e * 1.0f, 0, 4 + g * 10.0f + (e % 2) * 0.6f});
            Transform* t = &root->transform();
            Color c = (g % 2) ? Color(0.2f, 0.4f, 0.85f, 1) : Color(0.85f, 0.22f, 0.18f, 1);
            // The parts are children of the root, so Animate turns a whole enemy by rotating one
            // transform.
            Shape(PrimitiveType::Capsule, {0, 0.95f, 0}, {0.55f, 0.55f, 0.45f}, c, t);
            Shape(PrimitiveType::Sphere, {0, 1.75f, 0}, {0.42f, 0.42f, 0.42f}, {0.96f, 0.78f, 0.62f, 1}, t);
            Shape(PrimitiveType::Cylinder, {-0.14f, 0.28f, 0}, {0.18f, 0.3f, 0.18f}, {0.2f, 0.2f, 0.25f, 1}, t);
            Shape(PrimitiveType::Cylinder, {0.14f, 0.28f, 0}, {0.18f, 0.3f, 0.18f}, {0.2f, 0.2f, 0.25f, 1}, t);
            l.enemies.push_back(t);
            l.renderers += 4;
        }
    // Trees on both sides, props on the road.
    for (int i = 0; i < 28; ++i) {
        float side = (i % 2) ? 1.0f : -1.0f;
        SceneObject* tree = SceneObject::Create("tree");
        // Sides alternate and the distance from the road cycles through 3.8, 5 and 6.2. Tree 5
        // stands at x 6.2 and z 15.
        tree->transform().SetPosition({side * (3.8f + (i % 3) * 1.2f), 0, i * 3.0f});
        Shape(PrimitiveType::Cylinder, {0, 0.7f, 0}, {0.25f, 0.7f, 0.25f}, {0.45f, 0.3f, 0.2f, 1}, &tree->transform());
        Shape(PrimitiveType::Sphere, {0, 1.9f, 0}, {1.3f, 1.4f, 1.3f}, {0.25f, 0.55f, 0.25f, 1}, &tree->transform());
        l.renderers += 2;
    }
    for (int i = 0; i < 10; ++i) {
        // Odd ones are cubes on the left, even ones cylinders on the right, 8 apart along the
        // road.
        Shape(i % 2 ? PrimitiveType::Cube : PrimitiveType::Cylinder, {(i % 2 ? -2.2f : 2.3f), 0.45f, 7 + i * 8.0f},
              {0.9f, 0.45f, 0.9f}, {0.62f, 0.42f, 0.24f, 1});
        ++l.renderers;
    }
    // The whip: a tube along 14 bones.
    SceneObject* whip = SceneObject::Create("whip");
    Transform* parent = nullptr;
    for (int i = 0; i < 14; ++i) {
        SceneObject* b = SceneObject::Create("bone", parent);
        // Each bone hangs 0.45 ahead of the one before it, so the straight chain is 13 * 0.45 =
        // 5.85 long. The first has no parent and gets a world position.
        b->transform().SetLocalPosition(parent ? Vector3(0, 0, 0.45f) : Vector3(0.35f, 1.3f, -2.2f));
        l.bones.push_back(&b->transform());
        parent = &b->transform();
    }
    auto* tube = whip->AddComponent<TubeRenderer>();
    for (Transform* b : l.bones) tube->bones.emplace_back(b);
    tube->startColor = {0.45f, 0.25f, 0.12f, 1};
    tube->endColor = {0.3f, 0.16f, 0.08f, 1};
    // A looping particle effect.
    SceneObject* fx = SceneObject::Create("fx");
    fx->transform().SetPosition({0, 1, 6});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // At 60 a second and lifetimes of 1 to 1.5 seconds, between 60 and 90 particles are alive once
    // the effect is steady.
    ps->rateOverTime = 60;
    ps->startLifetime = {1, 1.5f};
    ps->startSpeed = {1, 3};
    ps->startSize = {0.15f, 0.3f};
    fx->AddComponent<ParticleSystemRenderer>();
    l.renderers += 2;
    return l;
}

// The motion of steady play: the camera walks the road, enemies sway, the whip waves.
void Animate(Level& l, int frame) {
    // Matches the 1/60 second that Run passes to RunFrame.
    float t = static_cast<float>(frame) / 60.0f;
    l.camera->transform().SetPosition({0, 4.2f, -7.5f + t * 2.0f});
    for (size_t i = 0; i < l.enemies.size(); ++i)
        l.enemies[i]->SetLocalEulerAngles({0, 180 + 20 * std::sin(t * 2 + static_cast<float>(i)), 0});
    // Starts at 1 because the first bone is only moved, below. Each angle is relative to the
    // previous bone, so small bends add up along the whip.
    for (size_t i = 1; i < l.bones.size(); ++i)
        l.bones[i]->SetLocalEulerAngles({10 * std::sin(t * 3 + static_cast<float>(i) * 0.5f), 8 * std::cos(t * 2), 0});
    // Moves at the camera's speed of 2 a second, so the whip's root stays 5.3 ahead of it.
    l.bones[0]->SetPosition({0.35f, 1.3f, -2.2f + t * 2.0f});
}

// User and system time of the whole process so far, threads included. Only the difference between
// two calls is of use.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

struct Result {
    double median = 0, p99 = 0;
    double cpuPerFrame = 0;  // ms of processor time, every thread (the software renderer's too)
    double allocationsPerFrame = 0;
};

// Plays a fresh level for the warm-up plus the requested frames and measures only the latter. The
// mode is set before Build, and the closing reset clears the scene for whoever runs next.
Result Run(int frames, bool windowed) {
    FrameLoop::Reset();
    Application::SetHeadless(!windowed);
    Level level = Build();
    std::vector<double> ms;
    // Reserved up front so that storing the times does not allocate during the counted frames.
    ms.reserve(static_cast<size_t>(frames));
    // 120 frames are 2 seconds, longer than the 1.5 seconds a particle can live.
    const int warmup = 120;  // the particle effect reaches its steady count
    long long allocStart = 0;
    double cpuStart = 0;
    for (int i = 0; i < frames + warmup; ++i) {
        // Both totals are read before the clock of the first counted frame starts. With 600
        // frames, frames 120 to 719 are measured.
        if (i == warmup) {
            allocStart = AllocationCounter::count();
            cpuStart = CpuSeconds();
        }
        auto start = std::chrono::steady_clock::now();
        if (windowed) Window::PumpEvents();
        Animate(level, i);
        FrameLoop::RunFrame(1.0f / 60.0f);
        if (windowed) Window::Present();
        if (i >= warmup) ms.push_back(Bench::MillisecondsSince(start));
    }
    Result r;
    // Read before Summarise, so that nothing it may allocate is charged to the frames.
    r.allocationsPerFrame = static_cast<double>(AllocationCounter::count() - allocStart) / frames;
    r.cpuPerFrame = (CpuSeconds() - cpuStart) * 1000.0 / frames;
    Bench::FrameTimes times = Bench::Summarise(ms);
    r.median = times.median;
    r.p99 = times.p99;
    FrameLoop::Reset();
    return r;
}

}  // namespace

// Measures the null device first, before a window exists, then opens the window, takes the scene's
// counts from a single frame and measures the windowed run.
int main(int argc, char** argv) {
    int frames = 600;
    WindowOptions options;
    // With vertical sync on, Present would wait for the display and the frame time would show its
    // refresh rate.
    options.vsync = false;
    for (int i = 1; i < argc; ++i) {
        // Text that is not a number reads as 0 and becomes 1, which keeps the divisions by the
        // frame count in Run valid.
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--screen") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &options.width, &options.height);
    }
    AllocationCounter::RequireInstalled("bench_render");
    AssetRoot::Set(WHIP_SOURCE_DIR "/assets");
    ParticlesModule::Install();
    RenderModule::Install();

    Result headless = Run(frames, false);
    std::string error;
    // Without a window the program ends here with code 1, and the null device figures already
    // taken are not printed.
    if (!Window::Open(options, error)) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    // A level built only to count renderers and draw calls. The report is read before the reset,
    // and the measured run then builds its own level.
    Level probe = Build();
    FrameLoop::RunFrame(1.0f / 60.0f);
    int renderers = RenderModule::lastFrameReport().renderers;
    int drawCalls = RenderModule::lastFrameReport().drawCalls;
    FrameLoop::Reset();
    Result gl = Run(frames, true);
    std::printf("render: %d renderers (%d draw calls with the shadow map), %d frames at %dx%d on %s\n", renderers,
                drawCalls, frames, Screen::width(), Screen::height(), Window::graphicsDeviceName().c_str());
    std::printf("  window frame (update, draw, present): median %.2f ms, 99th percentile %.2f ms; %.1f ms cpu, %.1f "
                "allocations a frame\n", gl.median, gl.p99, gl.cpuPerFrame, gl.allocationsPerFrame);
    std::printf("  null device (culling, sorting):       median %.3f ms, 99th percentile %.3f ms; %.2f ms cpu, %.1f "
                "allocations a frame\n", headless.median, headless.p99, headless.cpuPerFrame, headless.allocationsPerFrame);
    Window::Close();
    return 0;
}
