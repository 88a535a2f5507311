// whip_soak LEVEL SECONDS [SEED]: plays a level headless at full speed with random taps, holds, drags and
// stray releases, and fails (exit 1) on an error line, a transform that is not finite, or object counts or
// memory that keep growing after the warm-up. LEVEL is a build index or a scene file. Exit 2: bad arguments.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/render/Window.h"

using namespace Engine;

namespace {

constexpr double kDt = 1.0 / 60.0;

long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The first object whose transform is not finite, or "" when all are.
std::string NonFiniteObject() {
    std::string found;
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        if (!found.empty()) return;
        const Transform& t = o.transform();
        const Quaternion q = t.rotation();
        if (!Finite(t.position()) || !Finite(t.localScale()) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
            !std::isfinite(q.z) || !std::isfinite(q.w)) {
            found = o.name;
            return;
        }
        for (int i = 0; i < t.childCount(); ++i)
            if (Transform* c = t.GetChild(i)) visit(c->sceneObject());
    };
    SceneManager::ForEachLoadedScene([&](Scene& s) {
        for (SceneObject* root : s.rootObjects()) visit(*root);
    });
    return found;
}

// Random presses as a restless player makes them: taps, holds with drags, and now and then a release with
// no press before it.
InputScript RandomInput(int64_t frames, uint64_t seed) {
    std::mt19937_64 rng(seed);
    // Presses stay below the top strip, where the developer console's corner button sits: three quick taps
    // there open the console, whose buttons reset progress and reload scenes, and the soak would test those
    // instead of the level.
    std::uniform_real_distribution<double> unit(0.0, 1.0), spotX(0.05, 0.95), spotY(0.05, 0.9), step(-0.04, 0.04);
    InputScript script;
    bool down = false;
    int64_t releaseAt = 0;
    double x = 0.5, y = 0.5;
    auto add = [&](int64_t frame, InputScript::Event::Type type, bool position) {
        InputScript::Event e;
        e.frame = frame;
        e.type = type;
        e.x = x;
        e.y = y;
        e.hasPosition = position;
        script.events.push_back(e);
    };
    for (int64_t f = 2; f <= frames; ++f) {
        if (!down) {
            const double r = unit(rng);
            if (r < 0.06) {
                x = spotX(rng);
                y = spotY(rng);
                add(f, InputScript::Event::Type::Down, true);
                down = true;
                releaseAt = f + 1 + static_cast<int64_t>(unit(rng) * unit(rng) * 90);
            } else if (r < 0.065) {
                add(f, InputScript::Event::Type::Up, false);
            }
        } else if (f >= releaseAt) {
            add(f, InputScript::Event::Type::Up, true);
            down = false;
        } else if (unit(rng) < 0.5) {
            x = std::clamp(x + step(rng), 0.0, 1.0);
            y = std::clamp(y + step(rng), 0.0, 0.9);
            add(f, InputScript::Event::Type::Move, true);
        }
    }
    return script;
}

// Why the counts after a scene's warm-up look like growth without bound; "" when they do not. Effects come and
// go, so a margin is allowed.
std::string Grown(int baseObjects, int peakObjects, long baseBytes, long peakBytes) {
    if (peakObjects > baseObjects * 3 / 2 + 200)
        return "live objects grew from " + std::to_string(baseObjects) + " to " + std::to_string(peakObjects);
    if (peakBytes > baseBytes + 96L * 1024 * 1024)
        return "resident memory grew from " + std::to_string(baseBytes >> 20) + " MB to " + std::to_string(peakBytes >> 20) +
               " MB";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: whip_soak LEVEL SECONDS [SEED] (LEVEL: a build index or a scene file)\n");
        return 2;
    }
    const std::string level = argv[1];
    char* end = nullptr;
    const double seconds = std::strtod(argv[2], &end);
    if (*end != '\0' || !std::isfinite(seconds) || seconds <= 0 || seconds > 86400) {
        std::fprintf(stderr, "whip_soak: SECONDS must be a number from 0 to 86400, not '%s'\n", argv[2]);
        return 2;
    }
    const uint64_t seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const int64_t frames = static_cast<int64_t>(std::ceil(seconds / kDt));

    // Stored settings and the input script live in a folder of the run's own.
    char pattern[] = "/tmp/whip-soak-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    App::AppOptions o;
    o.headless = true;
    o.dt = kDt;
    o.seed = seed;
    o.dataDir = dir;
    o.inputFile = dir + "/soak.input.json";
    if (level.find_first_not_of("0123456789") == std::string::npos) o.sceneIndex = std::stoi(level);
    else o.sceneFile = level;
    std::string saveError;
    if (!RandomInput(frames, seed).Save(o.inputFile, saveError)) {
        std::fprintf(stderr, "whip_soak: %s\n", saveError.c_str());
        return 1;
    }

    int errors = 0;
    Log::AddListener([&](LogLevel l, std::string_view) {
        if (l == LogLevel::Error) ++errors;
    });
    int code = App::Boot(o);
    // The warm-up of each scene: its first minute, or the first quarter of a shorter run.
    const int64_t warmUp = std::min<int64_t>(static_cast<int64_t>(60 / kDt), frames / 4);
    int baseObjects = 0;
    long baseBytes = 0;
    int peakObjects = 0;
    long peakBytes = 0;
    std::string failure, scene;
    int64_t ran = 0, sceneStart = 0;
    for (; code == 0 && ran < frames && !Application::quitRequested() && failure.empty(); ++ran) {
        FrameLoop::RunFrame(static_cast<float>(kDt));
        if (errors > 0) failure = "an error line was logged (above)";
        if (ran % 30 == 0) {
            if (std::string bad = NonFiniteObject(); !bad.empty()) failure = "the transform of '" + bad + "' is not finite";
            // A won level loads the next one: each scene is measured against its own warm-up.
            if (SceneManager::GetActiveScene().path() != scene) {
                if (!scene.empty()) failure = failure.empty() ? Grown(baseObjects, peakObjects, baseBytes, peakBytes) : failure;
                scene = SceneManager::GetActiveScene().path();
                sceneStart = ran;
                baseObjects = peakObjects = 0;
                baseBytes = peakBytes = 0;
            }
            if (ran - sceneStart <= warmUp) {
                baseObjects = std::max(baseObjects, Object::LiveCount());
                baseBytes = std::max(baseBytes, ResidentBytes());
            } else {
                peakObjects = std::max(peakObjects, Object::LiveCount());
                peakBytes = std::max(peakBytes, ResidentBytes());
            }
        }
    }
    if (code != 0) failure = "the level did not start";
    if (failure.empty()) failure = Grown(baseObjects, peakObjects, baseBytes, peakBytes);
    Window::Close();
    FrameLoop::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!failure.empty()) {
        std::printf("soak %s: FAILED after %lld frames: %s\n", level.c_str(), static_cast<long long>(ran), failure.c_str());
        return 1;
    }
    std::printf("soak %s: %lld frames clean (last scene %s: objects %d -> %d, memory %ld -> %ld MB)\n", level.c_str(),
                static_cast<long long>(ran), scene.c_str(), baseObjects, peakObjects, baseBytes >> 20, peakBytes >> 20);
    return 0;
}
