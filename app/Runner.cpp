#include "app/Runner.h"
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/FrameDriver.h"
#include "app/RegisteredModules.h"
#include "app/Registration.h"
#include "app/Validation.h"
#include "engine/assets/DataLoader.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Application.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Time.h"
#include "engine/input/Autoplay.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/DataDirectory.h"
#include "engine/spline/SplineModule.h"
#include "engine/springbone/SpringBoneModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"
#include "engine/platform/DeviceMute.h"
#include "engine/render/Window.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/StoredSettings.h"
#include "game/console/core/DebuggablesListing.h"
#include "game/data/EventTrace.h"
#include "game/flow/LevelManager.h"
#include "game/sdk/AnalyticsOutbox.h"

namespace App {

using namespace Engine;

namespace {

// Flags of the command line whose features this build does not have yet.
int RefuseUnavailable(const AppOptions& o) {
    if (!o.screenshotFile.empty() && o.headless) {
        std::fprintf(stderr, "whip: --screenshot needs drawing, which a headless run does not do\n");
        return 2;
    }
    if (!o.captureTarget.empty() && o.headless) {
        std::fprintf(stderr, "whip: --capture needs drawing, which a headless run does not do\n");
        return 2;
    }
    std::string error;
    if (!o.audioOutFile.empty() && !WavWriter::IsWritableTarget(o.audioOutFile, error)) {
        std::fprintf(stderr, "whip: --audio-out %s\n", error.c_str());
        return 2;
    }
    return 0;
}

// --input plays its script from the first frame on; --record collects this run's input for its file.
int StartScriptedInput(const AppOptions& o) {
    if (!o.inputFile.empty()) {
        InputScript script;
        std::vector<std::string> errors;
        if (!InputScript::Load(o.inputFile, script, errors)) {
            for (auto& e : errors) Log::Error(e);
            return 1;
        }
        ScriptedInput::Play(std::move(script));
    }
    if (!o.recordFile.empty()) ScriptedInput::StartRecording();
    return 0;
}

// Footage of a replay ends a second after its last event, unless told how long to run.
int64_t CaptureLength(const AppOptions& o) {
    InputScript script;
    std::vector<std::string> errors;
    if (!InputScript::Load(o.inputFile, script, errors) || script.events.empty()) return -1;
    return script.events.back().frame + static_cast<int64_t>(std::ceil(1.0 / o.dt));
}

bool OpenFirstScene(const AppOptions& o) {
    if (!o.sceneFile.empty()) return SceneManager::LoadSceneNow(o.sceneFile);
    int count = SceneManager::sceneCountInBuildSettings();
    if (count == 0) {
        Log::Error("the build lists no scenes (" + AssetRoot::Resolve("build.json") + ")");
        return false;
    }
    // A player resumes at the level they reached: the stored level index picks the scene, unless told.
    int index = o.sceneIndex.value_or(0);
    if (!o.sceneIndex) {
        const int stored = StoredSettings::GetInt(TarvoGames::Internal::GameState::LevelManager::LevelKey, 0);
        index = ((stored % count) + count) % count;
    }
    if (index >= count) {
        Log::Error("--scene-index " + std::to_string(index) + " is outside the build's " + std::to_string(count) +
                   " scenes");
        return false;
    }
    return SceneManager::LoadSceneNow(index);
}

}  // namespace

int Boot(const AppOptions& o) {
    RegisterAllTypes();
    TarvoGames::Internal::DataBank::EventTrace::SetEnabled(o.traceEvents);

    bool headless = o.headless;
    Application::SetHeadless(headless);
    Random::InitState(o.seed);
    Screen::SetSize(o.screenWidth, o.screenHeight);
    if (!headless && !OpenGameWindow(o)) {
        if (!o.screenshotFile.empty() || !o.captureTarget.empty()) return 1;
        Log::Warning("running headless");
        Application::SetHeadless(headless = true);
    }
    if (!o.dataDir.empty()) DataDirectory::Set(o.dataDir);
    Reachability::SetOffline(o.offline);
    // On a desktop the device is muted by --muted or by the stored setting.
    DeviceMute::Set(o.muted || StoredSettings::GetInt("Audio.Muted", 0) != 0);
    AudioModule::Install();
    if (!o.audioOutFile.empty()) {
        std::string audioError;
        if (!AudioModule::StartRecording(o.audioOutFile, audioError)) {
            Log::Error("--audio-out " + audioError);
            return 1;
        }
    }
    TweenModule::Install();
    SpringBoneModule::Install();
    SplineModule::Install();
    InputModule::Install();
    PhysicsModule::Install();
    // Before the first scene: its load makes the pools of the effects it names.
    ParticlesModule::Install();
    UiModule::Install();
    // The console's and the game's modules: their hooks, start-up hooks and bots.
    InstallModules();
    if (int rc = StartScriptedInput(o)) return rc;

    std::string error;
    std::string buildFile = AssetRoot::Resolve("build.json");
    if (!SceneManager::ReadBuildList(buildFile, error)) {
        if (o.sceneFile.empty()) {
            Log::Error(error);
            return 1;
        }
        Log::Warning(error);
    }

    DataLoader::Install();
    StartupHooks::RunBeforeFirstSceneLoad();
    if (!OpenFirstScene(o)) return 1;
    StartupHooks::RunAfterFirstSceneLoad();
    // Each level mode brings its own bot; the one that plays the first scene takes the pointer.
    if (o.autoplay && !Autoplay::InstallForLoadedScene()) return 1;
    return 0;
}

int Run(const AppOptions& o) {
    if (int rc = RefuseUnavailable(o)) return rc;
    if (o.analyticsDump) {
        // Standard output carries only the outbox's lines; a dump creates nothing, not even the data directory.
        if (!o.dataDir.empty()) DataDirectory::Set(o.dataDir);
        return TarvoGames::AnalyticsOutbox::DumpJsonLines(DataDirectory::Path(), stdout, stderr);
    }
    if (o.listDebuggables) {
        RegisterAllTypes();
        return TarvoGames::TarvoConsole::DebuggablesListing::Print(stdout);
    }
    if (o.validate) {
        RegisterAllTypes();
        return Validate(o.validateFiles);
    }
    int code = Boot(o);
    if (code == 0) {
        int64_t frames = -1;
        if (o.frames) frames = *o.frames;
        else if (o.seconds) frames = static_cast<int64_t>(std::ceil(*o.seconds / o.dt - 1e-9));
        else if (!o.captureTarget.empty() && !o.inputFile.empty()) frames = CaptureLength(o);

        int failed = RunFrames(o, frames);
        std::string audioError;
        if (!AudioModule::StopRecording(audioError)) {
            Log::Error("--audio-out " + audioError);
            failed = failed ? failed : 1;
        }

        Application::NotifyQuitting();
        code = failed ? failed : Application::exitCode();
        if (!o.recordFile.empty()) {
            std::string recordError;
            if (!ScriptedInput::Recorded().Save(o.recordFile, recordError)) {
                Log::Error(recordError);
                code = 1;
            }
        }
    }
    // Every run ends here, whether it booted or not, in one order: the window, then the scene and every
    // module's per-run state (bots, hooks), while the registries they are subscribed to still exist.
    Window::Close();
    FrameLoop::Reset();
    // Closed, the store folds its journal back into the file: a clean exit leaves no -wal or -shm beside it.
    StoredSettings::Close();
    return code;
}

}  // namespace App
