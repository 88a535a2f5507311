// The performance overlay's cost, booted through the game's own start-up (which places the overlay):
//
//   ./build/bench/overlay/bench_overlay [--frames N]
//     headless, a scene that allocates nothing of its own (a timer toggling a flag) with a listener: the CPU time the whole overlay in FULL adds to a frame (its
//     modules switched off for the baseline), the heap allocations of steady frames with every module shown,
//     and of the FPS monitor's sample and the read-outs' refreshes inside the cached ranges;
//   xvfb-run -a ./build/bench/overlay/bench_overlay --window [--frames N]
//     a window on the first enemy-attack level: the frame time with the three graphs drawn against the same
//     frames with the read-outs only.
//
// Prints what it measured; exits 1 when the overlay costs 0.2 ms or more of CPU a frame, when a steady frame
// or a refresh allocates, or when drawing the graphs adds 10% or more to a windowed frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "bench/support/FrameTimes.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "game/console/performance/PerformanceManager.h"
#include "game/console/performance/audio/Performance_AudioText.h"
#include "game/console/performance/fps/Performance_FpsMonitor.h"
#include "game/console/performance/fps/Performance_FpsText.h"
#include "game/console/performance/ram/Performance_RamText.h"
#include "tests/support/AllocationCounter.h"

using namespace Engine;
using namespace TarvoGames::Performance;
using Preset = PerformanceManager::ModulePreset;

namespace {

constexpr float kDt = 1.0f / 60.0f;
std::string dataDir;

[[noreturn]] void Fail(const char* why) {
    std::fflush(stdout);
    // The window's GPU objects go before the process's statics do.
    if (Window::isOpen()) Window::Close();
    std::error_code ignored;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ignored);
    std::fprintf(stderr, "bench_overlay: %s\n", why);
    std::exit(1);
}

struct Block {
    std::vector<double> ms;
    long long allocations = 0;
};

void Frames(int n, bool present, Block* into) {
    for (int i = 0; i < n; ++i) {
        long long allocations = 0;
        auto start = std::chrono::steady_clock::now();
        {
            AllocationScope scope;
            FrameLoop::RunFrame(kDt);
            if (present) Window::Present();
            allocations = scope.allocations();
        }
        double elapsed = Bench::MillisecondsSince(start);
        if (!into) continue;
        // Outside the scope: the bench's own list grows here.
        into->ms.push_back(elapsed);
        into->allocations += allocations;
    }
}

// Alternating blocks of frames in two settings, so that drift in the machine's speed falls on both alike.
void Compare(int frames, bool present, const std::function<void()>& a, const std::function<void()>& b, Block& withA,
             Block& withB) {
    const int blocks = 20, perBlock = std::max(1, frames / blocks);
    for (int k = 0; k < blocks; ++k) {
        a();
        Frames(10, present, nullptr);
        Frames(perBlock, present, &withA);
        b();
        Frames(10, present, nullptr);
        Frames(perBlock, present, &withB);
    }
}

PerformanceManager& Boot(const char* scene, bool headless) {
    dataDir = (std::filesystem::temp_directory_path() / "bench_overlay.XXXXXX").string();
    if (!mkdtemp(dataDir.data())) Fail("no temporary data directory");
    App::AppOptions options;
    options.headless = headless;
    options.sceneFile = scene;
    options.dataDir = dataDir;
    options.dt = kDt;
    options.dtGiven = true;
    options.screenWidth = 540;
    options.screenHeight = 960;
    options.screenGiven = true;
    if (App::Boot(options) != 0) Fail("the scene did not open");
    RenderModule::Install();
    PerformanceManager* manager = PerformanceManager::Instance();
    if (!manager) Fail("the start-up placed no overlay");
    // The console hides the overlay when it starts, until its performance module is shown or pinned; shown
    // here after the first frames, as a pin does.
    for (int i = 0; i < 3; ++i) FrameLoop::RunFrame(kDt);
    manager->sceneObject().SetActive(true);
    if (!manager->sceneObject().activeInHierarchy()) Fail("the overlay cannot be shown");
    return *manager;
}

// The refreshes of the three read-outs, each forced by a long frame, inside the cached ranges.
long long RefreshAllocations(PerformanceManager& manager) {
    auto* fpsText = manager.sceneObject().GetComponentInChildren<Performance_FpsText>(true);
    auto* ramText = manager.sceneObject().GetComponentInChildren<Performance_RamText>(true);
    auto* audioText = manager.sceneObject().GetComponentInChildren<Performance_AudioText>(true);
    auto* monitor = manager.sceneObject().GetComponentInChildren<Performance_FpsMonitor>(true);
    if (!fpsText || !ramText || !audioText || !monitor) Fail("the overlay lacks a read-out");
    AllocationScope scope;
    for (int i = 0; i < 1000; ++i) {
        monitor->Sample(i % 2 ? 1.0f / 60.0f : 1.0f / 23.0f);
        fpsText->Advance(0.4f);
        ramText->Advance(0.4f);
        audioText->Advance(0.4f);
        audioText->Advance(0.4f);
    }
    return scope.allocations();
}

int Headless(int frames) {
    PerformanceManager& manager = Boot("scenes/examples/DataBankToggle.scene.json", true);
    SceneObject* ears = SceneObject::Create("Listener");
    manager.SetAudioListener(ears->AddComponent<AudioListener>());
    manager.SetPreset(Preset::FPS_FULL_RAM_FULL_AUDIO_FULL);
    Frames(300, false, nullptr);

    Block full, off;
    using Type = PerformanceManager::ModuleType;
    auto allOff = [&] {
        for (Type t : {Type::FPS, Type::RAM, Type::AUDIO}) manager.SetModuleMode(t, PerformanceManager::ModuleState::OFF);
    };
    Compare(frames, false, [&] { manager.SetPreset(Preset::FPS_FULL_RAM_FULL_AUDIO_FULL); }, allOff, full, off);
    manager.SetPreset(Preset::FPS_FULL_RAM_FULL_AUDIO_FULL);
    Bench::FrameTimes withOverlay = Bench::Summarise(full.ms), without = Bench::Summarise(off.ms);
    double cost = withOverlay.median - without.median;
    long long refreshes = RefreshAllocations(manager);
    std::printf("overlay, headless, FULL over a quiet scene, %zu frames each way:\n", full.ms.size());
    std::printf("  with the overlay median %.4f ms (99th percentile %.4f), modules off %.4f ms: %.4f ms a frame\n",
                withOverlay.median, withOverlay.p99, without.median, cost);
    std::printf("  steady frames with every module shown: %lld allocations (modules off: %lld); 1000 refreshes of each "
                "read-out: %lld\n",
                full.allocations, off.allocations, refreshes);
    if (full.allocations > 0) Fail("a steady frame of the overlay allocates");
    if (refreshes > 0) Fail("a read-out refresh inside the cached ranges allocates");
    if (cost >= 0.2) Fail("the overlay costs 0.2 ms or more a frame");
    return 0;
}

int Windowed(int frames) {
    PerformanceManager& manager = Boot("scenes/wea/Wea01.scene.json", false);
    if (!Window::isOpen()) Fail("no window (run under xvfb-run -a)");
    Frames(120, true, nullptr);
    Block graphs, texts;
    Compare(frames, true, [&] { manager.SetPreset(Preset::FPS_FULL_RAM_FULL_AUDIO_FULL); },
            [&] { manager.SetPreset(Preset::FPS_TEXT_RAM_TEXT_AUDIO_TEXT); }, graphs, texts);
    Bench::FrameTimes withGraphs = Bench::Summarise(graphs.ms), without = Bench::Summarise(texts.ms);
    double added = withGraphs.median / without.median - 1.0;
    std::printf("overlay, window 540x960 on Wea01, %zu frames each way:\n", graphs.ms.size());
    std::printf("  graphs drawn median %.3f ms (99th percentile %.3f), read-outs only %.3f ms: %+.1f%%\n",
                withGraphs.median, withGraphs.p99, without.median, 100.0 * added);
    if (added >= 0.10) Fail("drawing the graphs adds 10% or more to a frame");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1200;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(12, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--window")) window = true;
    }
    AllocationCounter::RequireInstalled("bench_overlay");
    AssetRoot::Set(WHIP_SOURCE_DIR "/assets");
    int rc = window ? Windowed(frames) : Headless(frames);
    if (Window::isOpen()) Window::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return rc;
}
