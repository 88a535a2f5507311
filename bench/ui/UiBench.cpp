// Frame times of the UI sample page (every control, about 150 elements) while it is worked as in play: the
// page scrolls under a held finger, the slider moves and a label changes a few times a second. Run headless
// (events, layout) and in a window (drawing too), 600 frames each.
//
//   xvfb-run -a ./build/bench/ui/bench_ui [--frames N] [--screen WxH]
//
// Prints the median and 99th-percentile frame time and the allocations per steady frame of each; exits 1 when
// a steady frame allocates.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/AssetsModule.h"
#include "engine/assets/DataLoader.h"
#include "engine/core/Application.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/CoreModule.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "bench/support/FrameTimes.h"
#include "tests/support/AllocationCounter.h"

using namespace Engine;

namespace {

struct Result {
    double median = 0, p99 = 0, allocationsPerFrame = 0;
    int quads = 0;
};

SceneObject* Find(const char* name) {
    SceneObject* found = nullptr;
    SceneManager::GetActiveScene().Walk([&](SceneObject& o) {
        if (!found && o.name == name) found = &o;
    });
    return found;
}

Result Run(int frames, bool windowed) {
    FrameLoop::Reset();
    Application::SetHeadless(!windowed);
    if (!SceneManager::LoadSceneNow("scenes/examples/UiSample.scene.json")) std::exit(1);
    Slider* slider = Find("Volume")->GetComponent<Slider>();
    slider->onValueChanged.ClearPersistentCalls();  // the page logs every change; play would not
    Text* label = Find("Title")->GetComponent<Text>();
    const std::string titles[] = {"UI sample", "UI sample 60 FPS", "UI sample 59 FPS"};
    const float x = static_cast<float>(Screen::width()) * 0.5f;
    const float h = static_cast<float>(Screen::height());
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    // Steady means every state of the scripted play has been drawn once: the slider's swing takes 2π s.
    const int warmup = 400;
    long long allocStart = 0;
    for (int i = 0; i < frames + warmup; ++i) {
        if (i == warmup) allocStart = AllocationCounter::count();
        auto start = std::chrono::steady_clock::now();
        if (windowed) Window::PumpEvents();
        // A finger held on the page, moving up and down; pressed again every two seconds.
        float t = static_cast<float>(i) / 60.0f;
        float y = h * (0.45f + 0.2f * std::sin(t * 2.0f));
        if (i % 120 == 0) Input::FeedPointerDown({x, y});
        else if (i % 120 == 100) Input::FeedPointerUp({x, y});
        else Input::FeedPointerMove({x, y});
        slider->SetValue(50.0f + 50.0f * std::sin(t));
        if (i % 20 == 0) label->text = titles[(i / 20) % 3];
        FrameLoop::RunFrame(1.0f / 60.0f);
        if (windowed) Window::Present();
        if (i >= warmup) ms.push_back(Bench::MillisecondsSince(start));
    }
    Result r;
    r.quads = UiModule::lastDrawnQuads();
    r.allocationsPerFrame = static_cast<double>(AllocationCounter::count() - allocStart) / frames;
    Bench::FrameTimes times = Bench::Summarise(ms);
    r.median = times.median;
    r.p99 = times.p99;
    FrameLoop::Reset();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    WindowOptions options;
    options.vsync = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--screen") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &options.width, &options.height);
    }
    AllocationCounter::RequireInstalled("bench_ui");
    AssetRoot::Set(WHIP_SOURCE_DIR "/assets");
    CoreModule::RegisterTypes(TypeRegistry::Instance());
    AssetsModule::RegisterTypes(TypeRegistry::Instance());
    UiModule::RegisterTypes(TypeRegistry::Instance());
    UiModule::Install();
    DataLoader::Install();

    Screen::SetSize(options.width, options.height);
    Result headless = Run(frames, false);
    std::string error;
    if (!Window::Open(options, error)) {
        std::fprintf(stderr, "bench_ui: %s\n", error.c_str());
        return 1;
    }
    Result gl = Run(frames, true);
    std::printf("ui: the sample page, %d frames at %dx%d on %s\n", frames, Screen::width(), Screen::height(),
                Window::graphicsDeviceName().c_str());
    std::printf("  window frame (events, layout, draw, present): median %.2f ms, 99th percentile %.2f ms; %.1f "
                "allocations a frame (%d quads)\n", gl.median, gl.p99, gl.allocationsPerFrame, gl.quads);
    std::printf("  headless (events, layout):                  median %.3f ms, 99th percentile %.3f ms; %.1f "
                "allocations a frame\n", headless.median, headless.p99, headless.allocationsPerFrame);
    Window::Close();
    if (gl.allocationsPerFrame > 0 || headless.allocationsPerFrame > 0) {
        std::fprintf(stderr, "bench_ui: a steady frame allocates\n");
        return 1;
    }
    return 0;
}
