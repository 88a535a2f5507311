// The live-tuning page of the panel's example scene, filled to 30 entries (the sample's 12 and 18 more of every
// kind), headless: how long a full rebuild of the page takes (RefreshUI alone, and with the frame that lays the
// new page out and frees the old one), and what a steady frame of the shown page costs, every widget reading its
// member back.
//
//   ./build/bench/console/bench_console_panel [--rebuilds N] [--frames N]
//
// Exits 1 when a steady frame allocates or the median rebuild takes 2 ms or more.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "engine/assets/AssetsModule.h"
#include "engine/assets/DataLoader.h"
#include "engine/core/Application.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CoreModule.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiModule.h"
#include "game/console/core/DebugConsole.h"
#include "game/console/panels/ConsolePanelsModule.h"
#include "game/console/panels/DebugPanelWindow.h"
#include "tests/support/AllocationCounter.h"

using namespace Engine;
using namespace TarvoGames::TarvoConsole;

namespace {

// Holds 17 tunable fields of the kinds the panel shows, plus the Fire action: the 18 entries added
// to the scene's own. The fired counter is not registered, so it gets no entry.
class BenchProbe : public Behaviour {
public:
    float a = 1.5f, b = 0.25f, c = -3.0f, d = 100.0f;
    int e = 3, f = -7, g = 42;
    bool h = true, i = false, j = true;
    Vector2 k{0.5f, 1.0f};
    Vector3 l{1, 2, 3}, m{0, 0.5f, 8};
    Color n{1, 0.5f, 0.25f, 1};
    std::string o = "short";
    JoystickData p;
    ZoomSliderData q;
    int fired = 0;
    void Fire() { ++fired; }
};

// Registers the type, then its 18 entries under five group names. Adding or dropping one changes
// the page size that the 2 ms limit is measured against.
void RegisterProbe() {
    TypeRegistry::Instance().Add<BenchProbe, Behaviour>("Bench::BenchProbe");
    auto add = [](const char* group, PropertyMeta meta) { DebugConsole::RegisterDebugProperty(group, meta); };
    add("Floats", PropertyMeta::ForField("a", &BenchProbe::a));
    add("Floats", PropertyMeta::ForField("b", &BenchProbe::b));
    add("Floats", PropertyMeta::ForField("c", &BenchProbe::c));
    add("Floats", PropertyMeta::ForField("d", &BenchProbe::d));
    add("Numbers", PropertyMeta::ForField("e", &BenchProbe::e));
    add("Numbers", PropertyMeta::ForField("f", &BenchProbe::f));
    add("Numbers", PropertyMeta::ForField("g", &BenchProbe::g));
    add("Switches", PropertyMeta::ForField("h", &BenchProbe::h));
    add("Switches", PropertyMeta::ForField("i", &BenchProbe::i));
    add("Switches", PropertyMeta::ForField("j", &BenchProbe::j));
    add("Switches", PropertyMeta::ForAction("Fire", &BenchProbe::Fire));
    add("Vectors", PropertyMeta::ForField("k", &BenchProbe::k));
    add("Vectors", PropertyMeta::ForField("l", &BenchProbe::l));
    add("Vectors", PropertyMeta::ForField("m", &BenchProbe::m));
    add("Other", PropertyMeta::ForField("n", &BenchProbe::n));
    add("Other", PropertyMeta::ForField("o", &BenchProbe::o));
    add("Other", PropertyMeta::ForField("p", &BenchProbe::p));
    add("Other", PropertyMeta::ForField("q", &BenchProbe::q));
}

// Keeps the first panel met in the walk of the active scene; null if there is none.
DebugPanelWindow* FindPanel() {
    DebugPanelWindow* found = nullptr;
    SceneManager::GetActiveScene().Walk([&](SceneObject& o) {
        if (!found) found = o.GetComponent<DebugPanelWindow>();
    });
    return found;
}

// Sums the entries over all groups, the scene's own as well as the probe's. The total is only
// printed, not checked.
int EntryCount() {
    int n = 0;
    for (const auto& [group, entries] : DebugConsole::Groups()) n += static_cast<int>(entries.size());
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    int rebuilds = 200, frames = 600;
    for (int a = 1; a < argc; ++a) {
        // atoi gives 0 for text that is no number, and max raises that to 1, so there is at least
        // one sample and the division by frames below is valid. A flag without a value is ignored.
        if (!std::strcmp(argv[a], "--rebuilds") && a + 1 < argc) rebuilds = std::max(1, std::atoi(argv[++a]));
        else if (!std::strcmp(argv[a], "--frames") && a + 1 < argc) frames = std::max(1, std::atoi(argv[++a]));
    }
    // The verdict on steady frames rests on this counter, so its presence is settled before any
    // work is done.
    AllocationCounter::RequireInstalled("bench_console_panel");
    // The macro must be a string literal for this to join up; the assets are then found from any
    // working directory.
    AssetRoot::Set(WHIP_SOURCE_DIR "/assets");
    // Only the modules this page needs, registered before the scene file that names their types is
    // loaded.
    TypeRegistry& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    AssetsModule::RegisterTypes(r);
    UiModule::RegisterTypes(r);
    ConsolePanelsModule::RegisterTypes(r);
    UiModule::Install();
    DataLoader::Install();
    Application::SetHeadless(true);
    Screen::SetSize(1080, 1920);

    if (!SceneManager::LoadSceneNow("scenes/examples/DebugPanel.scene.json")) return 1;
    SceneObject::Create("Bench Probe")->AddComponent<BenchProbe>();
    RegisterProbe();
    FrameLoop::RunFrame(1.0f / 60.0f);
    DebugPanelWindow* panel = FindPanel();
    if (!panel) {
        std::fprintf(stderr, "bench_console_panel: the example scene has no DebugPanelWindow\n");
        return 1;
    }
    const int entries = EntryCount();

    std::vector<double> refresh, withFrame;
    refresh.reserve(static_cast<size_t>(rebuilds));
    withFrame.reserve(static_cast<size_t>(rebuilds));
    // The first 10 rounds are warm-up and are dropped: with the default 200, the loop runs 210
    // times and keeps 200 samples.
    for (int i = 0; i < rebuilds + 10; ++i) {
        auto start = std::chrono::steady_clock::now();
        panel->RefreshUI();
        // Read before the frame runs, so ms covers RefreshUI alone; the second sample uses the
        // same start and so covers both.
        const double ms = Bench::MillisecondsSince(start);
        FrameLoop::RunFrame(1.0f / 60.0f);
        if (i >= 10) {
            refresh.push_back(ms);
            withFrame.push_back(Bench::MillisecondsSince(start));
        }
    }

    // Steady frames: every widget polls its member, nothing changes.
    for (int i = 0; i < 120; ++i) FrameLoop::RunFrame(1.0f / 60.0f);
    std::vector<double> steady;
    // Reserved before the count is taken, since a push_back that had to grow the vector would be
    // counted as an allocation of the frame.
    steady.reserve(static_cast<size_t>(frames));
    const long long allocStart = AllocationCounter::count();
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        FrameLoop::RunFrame(1.0f / 60.0f);
        steady.push_back(Bench::MillisecondsSince(start));
    }
    // An average over the run, but kept as a fraction: 3 allocations in 600 frames give 0.005,
    // which prints as 0.0 and still fails the check below.
    const double allocationsPerFrame = static_cast<double>(AllocationCounter::count() - allocStart) / frames;

    const Bench::FrameTimes rt = Bench::Summarise(refresh), ft = Bench::Summarise(withFrame), st = Bench::Summarise(steady);
    std::printf("console panel: %d entries, 1080x1920 headless\n", entries);
    std::printf("  rebuild (RefreshUI):               median %.3f ms, 99th percentile %.3f ms (%d rebuilds)\n",
                rt.median, rt.p99, rebuilds);
    std::printf("  rebuild with its frame (layout):   median %.3f ms, 99th percentile %.3f ms\n", ft.median, ft.p99);
    std::printf("  steady frame, widgets reading back: median %.3f ms, 99th percentile %.3f ms; %.1f allocations a "
                "frame (%d frames)\n", st.median, st.p99, allocationsPerFrame, frames);
    // Takes the scene down only after the measurements are done, so none of its cost enters them.
    FrameLoop::Reset();
    int rc = 0;
    // Both checks run, so a run that fails on both counts reports both.
    if (allocationsPerFrame > 0) {
        std::fprintf(stderr, "bench_console_panel: a steady frame allocates\n");
        rc = 1;
    }
    // Judges the median of RefreshUI alone: a few slow rebuilds do not fail the run, and the time
    // with its frame is only reported.
    if (rt.median >= 2.0) {
        std::fprintf(stderr, "bench_console_panel: a rebuild of the page takes 2 ms or more\n");
        rc = 1;
    }
    return rc;
}
