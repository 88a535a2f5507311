// Frames of steady play in the first enemy-attack level, booted headless through the game's own start-up
// (types, modules, the build list, the data loader): a tap on the menu starts the level, two seconds of game
// time let the enemy walk up and stand (longer if need be, so that the SDK's start-up reports are behind),
// then two kinds of frames are measured:
//   idle  - in game, no input;
//   grab  - a press held on the enemy: the whip grabs it, and the held finger drags it round in a circle.
//
//   ./build/bench/game/bench_game [--frames N]
//
// Prints the median, 99th-percentile and worst frame time and the heap allocations per frame of each; exits 1
// when a steady frame allocates or the level does not play as expected.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "game/data/EventProvider.h"
#include "game/modes/wea/WeaEnemy.h"
#include "game/sdk/NetworkHelper.h"
#include "bench/support/FrameTimes.h"
#include "tests/support/AllocationCounter.h"

using namespace Engine;
using TarvoGames::Internal::DataBank::EventProvider;
using TarvoGames::Internal::DataBank::Handler;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Result {
    double median = 0, p99 = 0, worst = 0;
    long long allocations = 0;
    int allocatingFrames = 0;
    int frames = 0;
};

// One frame as the app's headless frame driver runs it, after the pointer moved to *move when given (fed
// as the window feeds it); its time and allocations, the feeding included, go into the result.
void Frame(Result* r, std::vector<double>* ms, const Vector2* move = nullptr) {
    AllocationScope scope;
    auto start = std::chrono::steady_clock::now();
    if (move) Input::FeedPointerMove(*move);
    FrameLoop::RunFrame(kDt);
    double elapsed = Bench::MillisecondsSince(start);
    if (!r) return;
    long long n = scope.allocations();
    r->allocations += n;
    if (n > 0) ++r->allocatingFrames;
    ++r->frames;
    ms->push_back(elapsed);
}

void Summarise(Result& r, std::vector<double>& ms) {
    Bench::FrameTimes times = Bench::Summarise(ms);
    r.median = times.median;
    r.p99 = times.p99;
    r.worst = times.worst;
}

std::string dataDir;

[[noreturn]] void Fail(const char* why) {
    std::fflush(stdout);
    std::error_code ignored;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ignored);
    std::fprintf(stderr, "bench_game: %s\n", why);
    std::exit(1);
}

bool inGame = false;
auto heardInGame = [] { inGame = true; };

// A pixel where a press reaches the enemy (a ray from the camera hits it first), aiming at its chest.
bool PressPoint(WeaEnemy& enemy, Vector2& pixel) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    for (float height : {1.25f, 1.6f, 0.95f}) {
        Vector3 screen = cam->WorldToScreenPoint(enemy.transform().position() + Vector3{0, height, 0});
        if (screen.z <= 0) continue;
        RaycastHit hit;
        if (!Physics::Raycast(cam->ScreenPointToRay(screen.xy()), hit)) continue;
        Collider* c = hit.collider();
        if (c && c->sceneObject().GetComponentInParent<WeaEnemy>() == &enemy) {
            pixel = screen.xy();
            return true;
        }
    }
    return false;
}

void Print(const char* name, const Result& r) {
    std::printf("  %-5s median %.3f ms, 99th percentile %.3f ms, worst %.3f ms; %.3f allocations a frame (%lld in "
                "%d of %d frames)\n",
                name, r.median, r.p99, r.worst, static_cast<double>(r.allocations) / r.frames, r.allocations,
                r.allocatingFrames, r.frames);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    }
    AllocationCounter::RequireInstalled("bench_game");
    AssetRoot::Set(WHIP_SOURCE_DIR "/assets");

    // Stored settings and the SDK's event store go to a fresh folder, not the player's.
    dataDir = (std::filesystem::temp_directory_path() / "bench_game.XXXXXX").string();
    if (!mkdtemp(dataDir.data())) Fail("no temporary data directory");

    App::AppOptions options;
    options.headless = true;
    options.sceneFile = "scenes/wea/Wea01.scene.json";
    options.dataDir = dataDir;
    options.dt = kDt;
    if (App::Boot(options) != 0) Fail("the level did not open");
    // The app's frame driver installs drawing before its first frame.
    RenderModule::Install();
    EventProvider<>::RegisterEvent("OnInGameEnter", Handler<>::Of(&heardInGame));

    // The menu shows; half a second later a tap on it, as a player starts the level.
    long long startAllocations = AllocationCounter::count();
    for (int i = 0; i < 30; ++i) Frame(nullptr, nullptr);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Vector2 menuTap{0.5f * w, 0.4f * h};
    Input::FeedPointerDown(menuTap);
    Frame(nullptr, nullptr);
    Input::FeedPointerUp(menuTap);
    for (int i = 0; i < 60 && !inGame; ++i) Frame(nullptr, nullptr);
    if (!inGame) Fail("a tap on the menu did not start the level");
    const long long menuAllocations = AllocationCounter::count() - startAllocations;

    // Two seconds for the enemy to walk up to the player and stand, and at least until the SDK's first
    // reachability check (a one-off analytics report of the session's start) is behind.
    startAllocations = AllocationCounter::count();
    const double settleUntil = std::max(Time::realtimeSinceStartup() + 2.0,
                                        TarvoGames::NetworkHelper::REACHABILITY_CHECK_INTERVAL_IN_SECONDS + 0.5);
    while (Time::realtimeSinceStartup() < settleUntil) Frame(nullptr, nullptr);
    const long long settleAllocations = AllocationCounter::count() - startAllocations;

    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    Result idle;
    for (int i = 0; i < frames; ++i) Frame(&idle, &ms);
    Summarise(idle, ms);

    // A press held on the first enemy until the whip has it.
    WeaEnemy* enemy = nullptr;
    for (WeaEnemy* e : SceneManager::FindComponents<WeaEnemy>())
        if (!enemy && !e->dead() && e->active()) enemy = e;
    if (!enemy) Fail("no living enemy");
    Ref<WeaEnemy> target = enemy;
    Vector2 press;
    if (!PressPoint(*enemy, press)) Fail("no point on the screen reaches the enemy");
    startAllocations = AllocationCounter::count();
    Input::FeedPointerDown(press);
    for (int i = 0; i < 120 && !(target && target->held()); ++i) Frame(nullptr, nullptr);
    if (!target || !target->held()) Fail("the held press did not grab the enemy");

    // Dragged round a circle of a tenth of the screen's width, once every two seconds.
    const float radius = 0.1f * w;
    int step = 0;
    auto drag = [&] {
        float a = static_cast<float>(step++) * kDt * 3.14159265f;
        return press + Vector2{radius * std::sin(a), radius * (1.0f - std::cos(a))};
    };
    // Half a second for the held enemy's first swing, then the measured frames.
    for (int i = 0; i < 30; ++i) {
        Vector2 to = drag();
        Frame(nullptr, nullptr, &to);
    }
    const long long grabAllocations = AllocationCounter::count() - startAllocations;
    ms.clear();
    Result grab;
    for (int i = 0; i < frames; ++i) {
        Vector2 to = drag();
        Frame(&grab, &ms, &to);
    }
    Summarise(grab, ms);
    const bool stillHeld = target && target->held();
    Input::FeedPointerUp(press);
    Frame(nullptr, nullptr);

    std::printf("game: Wea01 in play, headless at %dx%d, %d frames of %.4f s each\n", Screen::width(),
                Screen::height(), frames, kDt);
    Print("idle", idle);
    Print("grab", grab);
    std::printf("  not steady, for reference: menu to in game %lld allocations, settling %lld, the strike and grab "
                "%lld\n", menuAllocations, settleAllocations, grabAllocations);

    EventProvider<>::UnregisterEvent("OnInGameEnter", Handler<>::Of(&heardInGame));
    FrameLoop::Reset();
    if (!stillHeld) Fail("the enemy fell from the whip during the drag");
    if (idle.allocations > 0 || grab.allocations > 0) Fail("a steady frame allocates");
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return 0;
}
