// Whole frames of every mode's first level, each booted through the game's own start-up with the mode's bot
// playing, printed as one JSON object per level:
//   frames     - median, 99th percentile and worst CPU time of a headless frame at 1/60 s, frames after a
//                warm-up of 120 (the bot wins a level in seconds, so fresh runs of the level are played one
//                after another, each in a process of its own, until enough frames are in);
//   physics    - the floor a frame cannot go below: each run is played twice, the first pass recording the
//                physics world at every fixed step (engine/physics PhysicsRecorder), which is then rebuilt as
//                a bare Bullet world and stepped alone for the same frames (PhysicsReplay, only its stepping
//                timed); the ratio whole frame / physics alone, and how far the replayed bodies ended from
//                the recorded ones. The physics step's time inside the played frames (timed round the
//                fixed-step hooks: our sync, contacts and callbacks too) is kept beside it;
//   allocations- heap allocations of those frames with the performance overlay shown in FULL, all of them and
//                those of steady frames (no object made, destroyed, shown or hidden: no effect, no screen);
//   idle       - the level's first screen left alone (no bot, no touch) with the overlay in FULL: every frame
//                after the warm-up (past the SDK's first reachability check) must allocate nothing, the promise
//                the CI gate keeps;
//   scaling    - the level with its enemies (or pickups) copied 10 and 50 times, generated here: median
//                frame time against the count;
//   start-up   - wall time from starting the game to the end of the level's first frame (marked by the game
//                itself, so teardown is not counted), against `whip --help` to its exit: a repeat launch (the
//                data folder of an earlier run, what a player meets every day; the target is judged on it) and a
//                first launch (an empty data folder: the stores are made), "startup_first_launch_..."; peak
//                resident memory.
// With --window (under xvfb-run -a) each level is drawn at 540x960 instead: median frame time with the
// overlay off and on, against a frame that only clears the screen, and where the drawing goes: the medians of
// each pass with the device finished at its end ("passes_ms"; the overlay's is its screen pass shown less hidden).
//
//   ./build/bench/frame/bench_frame [--frames N] [--short] [--idle] [--scale K] [--window] [--plain] [--level NAME]...
//   ./build/bench/frame/bench_frame --table FILE   (the README's table from the lines bench/run wrote)
//   BENCH_FRAME_TRACE=1 bench_frame ...  (the call stack of each allocation after the warm-up, on stderr)
//   BENCH_FRAME_SLOWEST=1 bench_frame ...  (the slowest 1% of each level's played frames, on stderr: the
//                frame's index in its run, its time and physics time, objects made and destroyed, allocations)
//
// --plain draws every renderer by itself (no static batches, no instancing), to compare against.
// --short plays a few hundred frames of each level (the runner's past 10 s) and no scaling or start-up: the CI gate. Exits 1 when an
// idle frame allocates, when a steady played frame after the warm-up allocates (a count of operator new
// calls, never a time; steady: no object made, none destroyed, none shown or hidden in the frame), or when a
// level does not run. Event frames are not gated yet: a hit's effect, a death, the win screen and its
// analytics report still allocate. --idle runs the idle frames alone, --scale K one scaled run (drawn, with
// --window).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "engine/assets/DataLoader.h"
#include "engine/core/Application.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsRecorder.h"
#include "engine/physics/PhysicsReplay.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "game/console/performance/PerformanceManager.h"
#include "game/sdk/NetworkHelper.h"
#include "bench/support/FrameTimes.h"
#include "tests/support/AllocationCounter.h"

extern char** environ;

using namespace Engine;
using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmUp = 120;
// A run that has not ended by then has stalled (the bots win in seconds).
constexpr int kMostFramesPerRun = 90 * 60;
// Frames that only clear the window, after each drawn run.
constexpr int kClearFrames = 120;

struct Level {
    std::string name, mode, file;
    // Templates whose objects the scaling copies.
    std::vector<std::string> scaled;
};

const std::vector<Level> kLevels = {
    {"Wea01", "enemy-attack", "scenes/wea/Wea01.scene.json", {"templates/WeaEnemy.json"}},
    {"Wr01", "runner", "scenes/wr/Wr01.scene.json", {"templates/WrCollectible.json", "templates/WrSaw.json"}},
    {"Wp01", "puzzle", "scenes/wp/Wp01.scene.json", {"templates/WpEnemy.json"}},
};

// One frame's record as a run sends it to the parent.
enum class Kind : int { Overlay, NoOverlay, ClearOnly };

struct Record {
    double ms = 0, physicsMs = 0;
    // The same frame's physics stepped alone (the recording pass only).
    double physicsAloneMs = 0;
    long long allocations = 0;
    int objects = 0;
    int drawCalls = 0;
    RenderFrameReport::Passes passes;
    // No object was made, destroyed, shown or hidden in the frame (no effect spawned, no screen opened).
    bool steady = true;
    Kind kind = Kind::Overlay;
    int index = 0;  // the frame's number in its run
    int made = 0, destroyed = 0;
};

struct RunHeader {
    int won = 0, frames = 0, copies = 0;
    // The recording pass: replayed steps, and the farthest a replayed body ended from the recorded one.
    int replaySteps = 0;
    float replayError = 0;
};

[[noreturn]] void Fail(const std::string& why) {
    std::fflush(stdout);
    std::fprintf(stderr, "bench_frame: %s\n", why.c_str());
    std::exit(1);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The level's scene with every object of a scaled template copied so that each appears `factor` times.
// Pickups are copied beside the original on a grid 1.3 m apart (alternating sides, then rows behind).
// Characters need room to fall without touching: each copy takes the nearest free cell of a 3 m grid round
// its original, at least 3 m from every other character and clear of the level's props and zones (the
// ground excepted). The levels' parents are neither turned nor scaled, so positions add up the chain.
std::string ScaledScene(const Level& level, int factor, int& copies) {
    json scene = json::parse(ReadFile(std::string(WHIP_SOURCE_DIR "/assets/") + level.file));
    json added = json::array();
    copies = 0;
    auto isScaled = [&](const json& o) {
        return std::find(level.scaled.begin(), level.scaled.end(), o.value("template", "")) != level.scaled.end();
    };
    auto vec = [](const json& o, const char* key, double fill) {
        json v = o.value(key, json::array({fill, fill, fill}));
        return std::array<double, 3>{v[0].get<double>(), v[1].get<double>(), v[2].get<double>()};
    };
    auto world = [&](const json& o) {
        std::array<double, 3> p = vec(o, "position", 0);
        for (std::string up = o.value("parent", ""); !up.empty();) {
            const json* parent = nullptr;
            for (const json& q : scene["objects"])
                if (q.value("id", "") == up) parent = &q;
            if (!parent) break;
            for (int i = 0; i < 3; ++i) p[i] += vec(*parent, "position", 0)[i];
            up = parent->value("parent", "");
        }
        return p;
    };
    const bool characters = level.mode != "runner";
    constexpr double kCell = 3.0, kClear = 1.0;
    struct Box { double x, z, halfX, halfZ; };
    std::vector<Box> keepOut;
    std::vector<std::array<double, 3>> placed;
    for (const json& o : scene["objects"]) {
        if (isScaled(o)) {
            placed.push_back(world(o));
            continue;
        }
        std::array<double, 3> size{1, 1, 1};
        bool solid = o.contains("template");
        for (const json& c : o.value("components", json::array()))
            if (c.value("type", "") == "BoxCollider") {
                solid = true;
                if (c.contains("fields") && c["fields"].contains("size")) size = vec(c["fields"], "size", 1);
            }
        const std::array<double, 3> scale = vec(o, "scale", 1), at = world(o);
        const double halfX = 0.5 * std::fabs(size[0] * scale[0]), halfZ = 0.5 * std::fabs(size[2] * scale[2]);
        if (solid && halfX < 10 && halfZ < 10) keepOut.push_back({at[0], at[2], halfX + kClear, halfZ + kClear});
    }
    auto freeCell = [&](double x, double z) {
        for (const auto& q : placed)
            if (std::hypot(q[0] - x, q[2] - z) < kCell - 1e-6) return false;
        for (const Box& b : keepOut)
            if (std::fabs(x - b.x) < b.halfX && std::fabs(z - b.z) < b.halfZ) return false;
        return true;
    };
    for (const json& o : scene["objects"]) {
        if (!isScaled(o)) continue;
        ++copies;
        const std::array<double, 3> home = world(o);
        int ring = 1, cell = 0;
        for (int k = 1; k < factor; ++k) {
            json c = o;
            const std::string suffix = "_x" + std::to_string(k);
            if (c.contains("id")) c["id"] = c["id"].get<std::string>() + suffix;
            if (c.contains("name")) c["name"] = c["name"].get<std::string>() + suffix;
            json p = c.value("position", json::array({0.0, 0.0, 0.0}));
            double dx = 0, dz = 0;
            if (characters) {
                // The cells of each ring round the original in turn, until a free one.
                for (;; ++cell) {
                    if (cell == 8 * ring) cell = 0, ++ring;
                    const int side = cell / (2 * ring), along = cell % (2 * ring) - ring;
                    const int i = side == 0 ? along : side == 1 ? ring : side == 2 ? -along : -ring;
                    const int j = side == 0 ? -ring : side == 1 ? along : side == 2 ? ring : -along;
                    dx = kCell * i;
                    dz = kCell * j;
                    if (freeCell(home[0] + dx, home[2] + dz)) break;
                }
                placed.push_back({home[0] + dx, home[1], home[2] + dz});
            } else {
                const int column = (k % 6) + 1, row = k / 6;
                dx = (column % 2 ? 1.0 : -1.0) * 1.3 * ((column + 1) / 2);
                dz = 1.3 * row;
            }
            p[0] = p[0].get<double>() + dx;
            p[2] = p[2].get<double>() + dz;
            c["position"] = p;
            added.push_back(c);
            ++copies;
        }
    }
    for (json& c : added) scene["objects"].push_back(std::move(c));
    return scene.dump();
}

// --- one run of a level, in a child process --------------------------------------------------------------

struct RunJob {
    Level level;
    int factor = 1;
    int frames = kMostFramesPerRun;  // measured frames at most, after the warm-up
    bool window = false;
    bool bot = true;
    int warmUp = kWarmUp;
    // Records the physics world and replays it alone after the frames.
    bool record = false;
    bool plain = false;  // drawn without static batches or instancing
};

Clock::time_point physicsStart;
double physicsMs = 0;
bool won = false;

void WriteAll(int fd, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w <= 0) _exit(3);
        p += w;
        n -= static_cast<size_t>(w);
    }
}

[[noreturn]] void Run(const RunJob& job, const std::string& dataDir, int fd) {
    // The run's own lines would mix with the JSON: only errors go out, on standard error.
    Log::SetEcho(false);
    Log::AddListener([](LogLevel l, std::string_view m) {
        if (m.find("[autoplay] won") != std::string_view::npos) won = true;
        if (l == LogLevel::Error) std::fprintf(stderr, "bench_frame: %.*s\n", static_cast<int>(m.size()), m.data());
    });
    AssetRoot::Set(WHIP_SOURCE_DIR "/assets");
    RunHeader header;
    App::AppOptions options;
    options.headless = !job.window;
    options.sceneFile = job.level.file;
    if (job.factor > 1) {
        options.sceneFile = "scenes/bench/" + job.level.name + "x" + std::to_string(job.factor) + ".scene.json";
        DataLoader::AddInlineFile(options.sceneFile, ScaledScene(job.level, job.factor, header.copies));
    }
    options.dataDir = dataDir;
    options.dt = kDt;
    options.dtGiven = true;
    options.autoplay = job.bot;
    if (job.window) {
        options.screenWidth = 540;
        options.screenHeight = 960;
        options.screenGiven = true;
    }
    // The physics step's time: a fixed-step hook just before it and one just after.
    FrameLoop::AddHook(FramePhase::FixedStep, HookOrder::PhysicsStep - 1, [] { physicsStart = Clock::now(); });
    if (App::Boot(options) != 0) _exit(2);
    if (job.window && !Window::isOpen()) _exit(4);
    FrameLoop::AddHook(FramePhase::FixedStep, HookOrder::PhysicsStep + 1,
                       [] { physicsMs += Bench::MillisecondsSince(physicsStart); });
    RenderModule::Install();
    RenderModule::SetFinishEachPass(job.window);
    if (job.record) PhysicsRecorder::Start();
    RenderModule::SetBatching(!job.plain);

    using TarvoGames::Performance::PerformanceManager;
    std::vector<Record> records;
    records.reserve(static_cast<size_t>(job.frames) + (job.window ? kClearFrames : 0));
    std::vector<int64_t> frameOf;
    frameOf.reserve(records.capacity());
    PerformanceManager* overlay = nullptr;
    Kind kind = Kind::Overlay;
    // BENCH_FRAME_TRACE=1: the call stack of every allocation of a measured frame, on standard error.
    const bool trace = std::getenv("BENCH_FRAME_TRACE") != nullptr;
    for (int i = 0; i < job.warmUp + job.frames && !Application::quitRequested(); ++i) {
        if (i == 1) {
            // Shown in FULL from the second frame on (its start-up ran in the first).
            overlay = PerformanceManager::Instance();
            if (!overlay) _exit(5);
            overlay->Enable();
            overlay->SetPreset(PerformanceManager::ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL);
        }
        // Drawn, the overlay is shown and hidden in turns of half a second, so that both see the same play.
        if (job.window && i >= job.warmUp && (i - job.warmUp) % 30 == 0) {
            kind = ((i - job.warmUp) / 30) % 2 ? Kind::NoOverlay : Kind::Overlay;
            if (kind == Kind::Overlay) overlay->Enable();
            else overlay->Disable();
        }
        Record r;
        r.kind = kind;
        physicsMs = 0;
        const int64_t made = Object::madeCount(), destroyed = Object::destroyedCount();
        const int64_t shown = SceneObject::activeChanges();
        const auto start = Clock::now();
        {
            if (trace && i >= job.warmUp) AllocationCounter::TraceTo(2);
            AllocationScope scope;
            if (job.window) Window::PumpEvents();
            FrameLoop::RunFrame(kDt);
            if (job.window) Window::Present();
            r.allocations = scope.allocations();
            AllocationCounter::StopTrace();
        }
        r.ms = Bench::MillisecondsSince(start);
        r.physicsMs = physicsMs;
        r.drawCalls = RenderModule::lastFrameReport().drawCalls;
        r.passes = RenderModule::lastFrameReport().passes;
        r.steady = Object::madeCount() == made && Object::destroyedCount() == destroyed &&
                   SceneObject::activeChanges() == shown;
        r.index = i;
        r.made = static_cast<int>(Object::madeCount() - made);
        r.destroyed = static_cast<int>(Object::destroyedCount() - destroyed);
        if (trace && r.allocations > 0) std::fprintf(stderr, "== frame %d %s\n", i, r.steady ? "steady" : "event");
        r.objects = Object::LiveCount();
        if (i >= job.warmUp) {
            records.push_back(r);
            frameOf.push_back(Time::frameCount());
        }
    }
    if (job.record) {
        // The same frames' physics alone: the recorded world rebuilt bare and stepped, only the stepping timed.
        const PhysicsRecording recording = PhysicsRecorder::Stop();
        PhysicsReplay replay(recording);
        size_t frame = 0;
        for (int k = 0; k < replay.steps(); ++k) {
            replay.Prepare(k);
            const auto start = Clock::now();
            replay.Simulate(k);
            const double ms = Bench::MillisecondsSince(start);
            header.replayError = std::max(header.replayError, replay.Error(k));
            ++header.replaySteps;
            const int64_t at = recording.steps[static_cast<size_t>(k)].frame;
            while (frame < frameOf.size() && frameOf[frame] < at) ++frame;
            if (frame < frameOf.size() && frameOf[frame] == at) records[frame].physicsAloneMs += ms;
        }
    }
    if (job.window) {
        // The drawing floor: frames that only clear the screen and present it.
        RenderDevice& device = RenderModule::device();
        ViewInfo view;
        view.clearFlags = CameraClearFlags::SolidColor;
        view.width = Screen::width();
        view.height = Screen::height();
        LightingInfo lighting;
        for (int i = 0; i < kClearFrames; ++i) {
            Record r;
            r.kind = Kind::ClearOnly;
            const auto start = Clock::now();
            Window::PumpEvents();
            device.BeginFrame(view.width, view.height);
            device.DrawView(view, lighting, {});
            device.EndFrame();
            Window::Present();
            r.ms = Bench::MillisecondsSince(start);
            records.push_back(r);
        }
    }
    header.won = won ? 1 : 0;
    header.frames = static_cast<int>(records.size());
    WriteAll(fd, &header, sizeof header);
    WriteAll(fd, records.data(), records.size() * sizeof(Record));
    close(fd);
    // The process ends here: the parent measured what it needs, and the level's teardown is not the frame's.
    if (Window::isOpen()) Window::Close();
    _exit(0);
}

struct RunResult {
    RunHeader header;
    std::vector<Record> records;
    long peakKb = 0;
};

RunResult RunInChild(const RunJob& job) {
    std::string dataDir = (std::filesystem::temp_directory_path() / "bench_frame.XXXXXX").string();
    if (!mkdtemp(dataDir.data())) Fail("no temporary data directory");
    int pipeFds[2];
    if (pipe(pipeFds) != 0) Fail("no pipe");
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid < 0) Fail("no fork");
    if (pid == 0) {
        close(pipeFds[0]);
        Run(job, dataDir, pipeFds[1]);
    }
    close(pipeFds[1]);
    RunResult result;
    std::string bytes;
    char buffer[1 << 16];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.size() < sizeof(RunHeader))
        Fail(job.level.name + ": the run ended with status " + std::to_string(status));
    std::memcpy(&result.header, bytes.data(), sizeof(RunHeader));
    result.records.resize(static_cast<size_t>(result.header.frames));
    if (bytes.size() != sizeof(RunHeader) + result.records.size() * sizeof(Record)) Fail("a run sent a short record");
    std::memcpy(result.records.data(), bytes.data() + sizeof(RunHeader), result.records.size() * sizeof(Record));
    result.peakKb = usage.ru_maxrss;
    return result;
}

// --- start-up ---------------------------------------------------------------------------------------------

// Wall time in milliseconds from starting the game with these arguments (exec, dynamic linking and all) to the
// end of its first frame, drawn and shown: the game writes a byte on the descriptor WHIP_FIRST_FRAME_FD names
// once that frame is done (app/FrameDriver.cpp), so its teardown is not counted. A run that draws no frame
// (--help) is timed to its exit. Peak memory of the whole run into *peakKb.
double TimeProgram(std::vector<std::string> args, long* peakKb) {
    std::vector<char*> argv;
    static std::string program = WHIP_PROGRAM;
    argv.push_back(program.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    constexpr int kMarkFd = 3;
    static std::string markVariable = "WHIP_FIRST_FRAME_FD=" + std::to_string(kMarkFd);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "WHIP_FIRST_FRAME_FD=", 20) != 0) env.push_back(*e);
    env.push_back(markVariable.data());
    env.push_back(nullptr);
    int mark[2];
    if (pipe2(mark, O_CLOEXEC) != 0) Fail("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, mark[1], kMarkFd);
    const auto start = Clock::now();
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) Fail("cannot start whip");
    close(mark[1]);
    // The mark, or the end of the pipe when the game exits without one.
    char byte = 0;
    while (read(mark[0], &byte, 1) < 0 && errno == EINTR) {
    }
    const double ms = Bench::MillisecondsSince(start);
    close(mark[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("whip " + args.back() + " failed");
    if (peakKb) *peakKb = usage.ru_maxrss;
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// --- the report -------------------------------------------------------------------------------------------

double Round(double v, int digits = 3) {
    const double k = std::pow(10.0, digits);
    return std::round(v * k) / k;
}

// Median start-up of the level's first frame and of --help, five of each, taken in turn: a first launch (empty
// data folder) and then a repeat launch in the same folder. A first, unmeasured round warms the file cache (and,
// windowed, the GL driver's shader cache), as a player's machine finds it.
json StartupFigures(const Level& level, bool windowed, const char* prefix) {
    std::vector<double> first, repeat, help;
    const std::string data = (std::filesystem::temp_directory_path() / "bench_frame_startup").string();
    std::vector<std::string> run = {"--frames", "1", "--data-dir", data, "--scene", level.file};
    if (!windowed) run.insert(run.begin(), "--headless");
    for (int k = 0; k < 6; ++k) {
        std::filesystem::remove_all(data);
        const double h = TimeProgram({"--help"}, nullptr);
        std::filesystem::remove_all(data);
        const double f = TimeProgram(run, nullptr);
        const double r = TimeProgram(run, nullptr);
        if (k == 0) continue;
        help.push_back(h);
        first.push_back(f);
        repeat.push_back(r);
    }
    std::filesystem::remove_all(data);
    json j;
    const std::string key(prefix);
    j[key + "_ms"] = Round(Median(repeat), 1);
    j["help_ms"] = Round(Median(help), 1);
    j[key + "_over_help"] = Round(Median(repeat) / Median(help), 2);
    j[key + "_first_launch_ms"] = Round(Median(first), 1);
    j[key + "_first_launch_over_help"] = Round(Median(first) / Median(help), 2);
    return j;
}

struct Played {
    std::vector<Record> records;
    int runs = 0, wins = 0;
    int replaySteps = 0;
    float replayError = 0;
    long peakKb = 0;
};

bool plainDrawing = false;

Played Play(const Level& level, int frames, int factor, bool window, bool bot = true, bool floor = false) {
    Played p;
    int played = 0;
    while (played < frames) {
        RunJob job{level, factor, frames - played, window, bot};
        job.plain = plainDrawing;
        // Left alone, a run waits out the SDK's first reachability check (a one-off report of the session).
        if (!bot) job.warmUp = static_cast<int>((TarvoGames::NetworkHelper::REACHABILITY_CHECK_INTERVAL_IN_SECONDS + 0.5) * 60);
        RunResult r = RunInChild(job);
        if (floor) {
            // The recording pass plays the same run (fixed frame time, seeded): the same frames, object for
            // object, or its floor is not this run's.
            job.record = true;
            RunResult recorded = RunInChild(job);
            if (recorded.records.size() != r.records.size() || recorded.header.won != r.header.won)
                Fail(level.name + ": the recording pass did not play as the measured one");
            for (size_t k = 0; k < r.records.size(); ++k) {
                if (recorded.records[k].objects != r.records[k].objects)
                    Fail(level.name + ": the recording pass did not play as the measured one");
                r.records[k].physicsAloneMs = recorded.records[k].physicsAloneMs;
            }
            p.replaySteps += recorded.header.replaySteps;
            p.replayError = std::max(p.replayError, recorded.header.replayError);
        }
        ++p.runs;
        p.wins += r.header.won;
        p.peakKb = std::max(p.peakKb, r.peakKb);
        if (r.records.empty()) Fail(level.name + ": a run ended inside its warm-up");
        p.records.insert(p.records.end(), r.records.begin(), r.records.end());
        for (const Record& record : r.records) played += record.kind != Kind::ClearOnly;
        // A scaled level need not be won: its frames are measured as long as the run lasts, once.
        if (factor > 1 || !bot) break;
    }
    return p;
}

json FrameFigures(const std::vector<Record>& all, Kind only) {
    std::vector<double> ms;
    double total = 0, physics = 0, alone = 0, drawCalls = 0;
    long long allocations = 0, steadyAllocations = 0;
    int allocating = 0, steady = 0, steadyAllocating = 0;
    std::vector<Record> records;
    for (const Record& r : all)
        if (r.kind == only) records.push_back(r);
    if (records.empty()) Fail("no frames measured");
    for (const Record& r : records) {
        ms.push_back(r.ms);
        total += r.ms;
        physics += r.physicsMs;
        alone += r.physicsAloneMs;
        drawCalls += r.drawCalls;
        allocations += r.allocations;
        if (r.allocations > 0) ++allocating;
        if (!r.steady) continue;
        ++steady;
        steadyAllocations += r.allocations;
        if (r.allocations > 0) ++steadyAllocating;
    }
    Bench::FrameTimes t = Bench::Summarise(ms);
    if (std::getenv("BENCH_FRAME_SLOWEST") && only != Kind::ClearOnly) {
        std::vector<const Record*> slow;
        for (const Record& r : records) slow.push_back(&r);
        const size_t n = std::max<size_t>(1, slow.size() / 100);
        std::partial_sort(slow.begin(), slow.begin() + static_cast<std::ptrdiff_t>(n), slow.end(),
                          [](const Record* a, const Record* b) { return a->ms > b->ms; });
        for (size_t k = 0; k < n; ++k)
            std::fprintf(stderr, "slowest: frame %d %.3f ms (physics %.3f ms) made %d destroyed %d allocations %lld %s\n",
                         slow[k]->index, slow[k]->ms, slow[k]->physicsMs, slow[k]->made, slow[k]->destroyed,
                         slow[k]->allocations, slow[k]->steady ? "steady" : "event");
    }
    json j;
    j["frames"] = records.size();
    j["median_ms"] = Round(t.median);
    j["p99_ms"] = Round(t.p99);
    j["worst_ms"] = Round(t.worst);
    j["p99_over_median"] = Round(t.p99 / t.median, 2);
    j["physics_in_frame_ms_per_frame"] = Round(physics / static_cast<double>(records.size()));
    j["frame_over_physics_in_frame"] = physics > 0 ? Round(total / physics, 2) : 0.0;
    if (alone > 0) {
        j["physics_alone_ms_per_frame"] = Round(alone / static_cast<double>(records.size()), 4);
        j["frame_over_physics"] = Round(total / alone, 2);
        // How much of the frames' spread is the physics floor's own: the same percentiles of the physics
        // stepped alone, and of what the frame costs beyond it.
        std::vector<double> aloneMs, restMs;
        for (const Record& r : records) {
            aloneMs.push_back(r.physicsAloneMs);
            restMs.push_back(std::max(0.0, r.ms - r.physicsAloneMs));
        }
        const Bench::FrameTimes a = Bench::Summarise(aloneMs), rest = Bench::Summarise(restMs);
        if (a.median > 0) j["physics_alone_p99_over_median"] = Round(a.p99 / a.median, 2);
        if (rest.median > 0) j["beyond_physics_p99_over_median"] = Round(rest.p99 / rest.median, 2);
    }
    j["allocations_per_frame"] = Round(static_cast<double>(allocations) / static_cast<double>(records.size()), 4);
    j["allocating_frames"] = allocating;
    j["steady_frames"] = steady;
    j["allocations_per_steady_frame"] =
        steady > 0 ? Round(static_cast<double>(steadyAllocations) / static_cast<double>(steady), 4) : 0.0;
    j["allocating_steady_frames"] = steadyAllocating;
    j["draw_calls"] = Round(drawCalls / static_cast<double>(records.size()), 1);
    return j;
}

// The median of each drawing pass with the overlay hidden; the overlay's is what showing it adds to the UI's.
json PassMedians(const std::vector<Record>& records) {
    using P = RenderFrameReport::Passes;
    auto median = [&](Kind kind, double P::*pass) {
        std::vector<double> v;
        for (const Record& r : records)
            if (r.kind == kind) v.push_back(r.passes.*pass);
        return v.empty() ? 0.0 : Median(v);
    };
    json j;
    j["cull"] = Round(median(Kind::NoOverlay, &P::cull));
    j["shadow"] = Round(median(Kind::NoOverlay, &P::shadow));
    j["scene"] = Round(median(Kind::NoOverlay, &P::scene));
    j["transparent"] = Round(median(Kind::NoOverlay, &P::transparent));
    j["ui"] = Round(median(Kind::NoOverlay, &P::ui));
    j["overlay"] = Round(std::max(0.0, median(Kind::Overlay, &P::ui) - median(Kind::NoOverlay, &P::ui)));
    return j;
}

std::string Cell(const json& j, const char* key, const char* unit = "") {
    if (!j.contains(key)) return "-";
    std::ostringstream o;
    o << j[key].dump() << unit;
    return o.str();
}

// The README's table: one row per level, the headless and the drawn objects of a bench/run file merged.
int PrintTable(const std::string& file) {
    std::ifstream in(file);
    if (!in) Fail("cannot read " + file);
    std::vector<json> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        json j = json::parse(line);
        auto row = std::find_if(rows.begin(), rows.end(), [&](const json& r) { return r["level"] == j["level"]; });
        if (row == rows.end()) rows.push_back(j);
        else {
            // The drawn run times --help again; the start-up column divides by the headless run's.
            const json help = row->value("help_ms", json());
            row->update(j);
            if (!help.is_null()) (*row)["help_ms"] = help;
        }
    }
    std::printf("| level | frame median | p99 | worst | p99 / median | frame / physics | allocating idle frames | allocations a steady played frame "
                "| x10, x50: count growth -> time growth | start-up / --help | peak memory | drawn (overlay on) "
                "| clear only | passes: shadow / scene / blended / UI / overlay | draw calls |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const json& r : rows) {
        std::string scaling = "-";
        if (r.contains("scaling")) {
            scaling.clear();
            const double base = r["scaling"].front()["median_ms"].get<double>();
            for (const json& s : r["scaling"]) {
                if (s["count_ratio"].get<double>() <= 1.0) continue;
                if (!scaling.empty()) scaling += ", ";
                char growth[32];
                std::snprintf(growth, sizeof growth, "%.1fx", s["median_ms"].get<double>() / base);
                scaling += s["count"].dump() + ": " + s["count_ratio"].dump() + "x -> " + growth;
            }
        }
        std::string passes = "-";
        if (r.contains("passes_ms")) {
            const json& p = r["passes_ms"];
            passes = p["shadow"].dump() + " / " + p["scene"].dump() + " / " + p["transparent"].dump() + " / " +
                     p["ui"].dump() + " / " + p["overlay"].dump() + " ms";
        }
        std::printf("| %s (%s) | %s | %s | %s | %s | %s | %s | %s | %s | %s (%s / %s) | %s | %s (%s) | %s | %s | %s |\n",
                    r["level"].get<std::string>().c_str(), r["mode"].get<std::string>().c_str(),
                    Cell(r, "median_ms", " ms").c_str(), Cell(r, "p99_ms", " ms").c_str(),
                    Cell(r, "worst_ms", " ms").c_str(), Cell(r, "p99_over_median").c_str(),
                    Cell(r, "frame_over_physics").c_str(), Cell(r, "idle_allocating_frames").c_str(),
                    Cell(r, "allocations_per_steady_frame").c_str(), scaling.c_str(),
                    Cell(r, "startup_over_help").c_str(), Cell(r, "startup_ms", " ms").c_str(),
                    Cell(r, "help_ms", " ms").c_str(), Cell(r, "peak_rss_mb", " MB").c_str(),
                    Cell(r, "drawn_median_ms", " ms").c_str(), Cell(r, "drawn_overlay_median_ms", " ms").c_str(),
                    Cell(r, "clear_only_median_ms", " ms").c_str(), passes.c_str(), Cell(r, "draw_calls").c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 10000;
    bool shortForm = false, window = false, idleOnly = false;
    int scaleOnly = 0;
    std::vector<Level> levels;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--short")) shortForm = true;
        else if (!std::strcmp(argv[i], "--window")) window = true;
        else if (!std::strcmp(argv[i], "--plain")) plainDrawing = true;
        else if (!std::strcmp(argv[i], "--idle")) idleOnly = true;
        else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) scaleOnly = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--table") && i + 1 < argc) return PrintTable(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--level") && i + 1 < argc) {
            std::string name = argv[++i];
            auto it = std::find_if(kLevels.begin(), kLevels.end(), [&](const Level& l) { return l.name == name; });
            if (it == kLevels.end()) Fail("no level " + name);
            levels.push_back(*it);
        } else {
            std::fprintf(stderr, "usage: bench_frame [--frames N] [--short] [--idle] [--scale K] [--window] [--plain] [--level NAME]... | --table FILE\n");
            return 2;
        }
    }
    if (levels.empty()) levels = kLevels;
    if (shortForm) frames = std::min(frames, 300);
    AllocationCounter::RequireInstalled("bench_frame");

    bool allocates = false, steadyAllocates = false;
    for (const Level& level : levels) {
        json j;
        j["level"] = level.name;
        j["mode"] = level.mode;
        if (scaleOnly > 0 && !window) {
            // One scaled run alone (for profiling it).
            Played scaled = Play(level, std::min(frames, 600), scaleOnly, false);
            j["factor"] = scaleOnly;
            j.update(FrameFigures(scaled.records, Kind::Overlay));
            std::printf("%s\n", j.dump().c_str());
            continue;
        }
        if (window) {
            // With --scale, one drawn run of the scaled level.
            Played drawn = Play(level, frames, std::max(1, scaleOnly), true);
            if (scaleOnly > 0) j["factor"] = scaleOnly;
            json on = FrameFigures(drawn.records, Kind::Overlay), off = FrameFigures(drawn.records, Kind::NoOverlay);
            json clear = FrameFigures(drawn.records, Kind::ClearOnly);
            j["window"] = "540x960";
            j["drawn_frames"] = on["frames"].get<int>() + off["frames"].get<int>();
            j["drawn_median_ms"] = off["median_ms"];
            j["drawn_overlay_median_ms"] = on["median_ms"];
            j["clear_only_median_ms"] = clear["median_ms"];
            j["drawn_over_clear"] = Round(off["median_ms"].get<double>() / clear["median_ms"].get<double>(), 2);
            j["draw_calls"] = off["draw_calls"];
            j["draw_calls_overlay"] = on["draw_calls"];
            j["drawn_allocations_per_steady_frame"] = off["allocations_per_steady_frame"];
            if (scaleOnly <= 0) j.update(StartupFigures(level, true, "startup_window"));
            j["passes_ms"] = PassMedians(drawn.records);
            std::printf("%s\n", j.dump().c_str());
            std::fflush(stdout);
            continue;
        }
        Played idle = Play(level, 300, 1, false, false);
        json still = FrameFigures(idle.records, Kind::Overlay);
        j["idle_frames"] = still["frames"];
        j["idle_median_ms"] = still["median_ms"];
        j["idle_allocating_frames"] = still["allocating_frames"];
        if (still["allocating_frames"].get<int>() > 0) allocates = true;
        if (idleOnly) {
            std::printf("%s\n", j.dump().c_str());
            continue;
        }
        // The short form plays the runner level past the SDK's first reachability check (10 s into a run), so
        // that the gate sees that frame too.
        const int playedFrames = shortForm && level.name == "Wr01" ? 700 : frames;
        Played played = Play(level, playedFrames, 1, false, true, true);
        j["replay_steps"] = played.replaySteps;
        j["replay_max_error_m"] = Round(played.replayError, 6);
        j["runs"] = played.runs;
        j["wins"] = played.wins;
        j.update(FrameFigures(played.records, Kind::Overlay));
        if (shortForm && j["allocating_steady_frames"].get<int>() > 0) steadyAllocates = true;
        if (played.wins < played.runs - 1) Fail(level.name + ": the bot did not win its runs");
        if (!shortForm) {
            json scaling = json::array();
            double base = 0;
            int baseCount = 0;
            for (int factor : {1, 10, 50}) {
                Played scaled = Play(level, 600, factor, false);
                json s = FrameFigures(scaled.records, Kind::Overlay);
                int count = 0;
                ScaledScene(level, factor, count);
                if (factor == 1) {
                    baseCount = count;
                    base = s["median_ms"].get<double>();
                }
                json row;
                row["count"] = count;
                row["median_ms"] = s["median_ms"];
                row["physics_in_frame_ms_per_frame"] = s["physics_in_frame_ms_per_frame"];
                row["growth"] = Round(s["median_ms"].get<double>() / base, 2);
                row["count_ratio"] = baseCount > 0 ? Round(static_cast<double>(count) / baseCount, 2) : 0.0;
                scaling.push_back(row);
            }
            j["scaling"] = scaling;

            j.update(StartupFigures(level, false, "startup"));
            long peakKb = 0;
            const std::string data = (std::filesystem::temp_directory_path() / "bench_frame_startup").string();
            std::filesystem::remove_all(data);
            // Peak memory of a whole played run, not of start-up alone.
            TimeProgram({"--headless", "--autoplay", "--seconds", "90", "--data-dir", data, "--scene", level.file},
                        &peakKb);
            std::filesystem::remove_all(data);
            j["peak_rss_mb"] = Round(static_cast<double>(peakKb) / 1024.0, 1);
        }
        std::printf("%s\n", j.dump().c_str());
        std::fflush(stdout);
    }
    if (allocates) Fail("an idle frame allocates");
    if (steadyAllocates) Fail("a steady played frame allocates (BENCH_FRAME_TRACE=1 shows where)");
    return 0;
}
