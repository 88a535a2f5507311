/*
 * Keeps one active and one persistent scene and replaces the active one on request. LoadScene only
 * records what to load and ProcessPendingLoad does it later, while LoadSceneNow goes straight to
 * Load. The plain loader checks the file and returns a builder that runs after the old scene is
 * cleared; the staged loader builds the new scene beside the old one. With either, a load that
 * fails leaves the current scene in place, and listeners are called once the new objects have
 * woken.
 */
#include "engine/core/SceneManager.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AssetRoot.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// The path is copied in when the load is requested, so a later change of the build list does not
// alter it. An index of -1 means the path is not in that list.
struct Request {
    bool pending = false;
    int index = -1;
    std::string path;
};

struct SceneState {
    std::vector<std::string> build;
    SceneLoader loader;
    StagedSceneLoader stagedLoader;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    Request request;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(Scene&)>>> loaded;
};

// Never destroyed: a process that exits from inside a library (Xlib does when its display dies) must not tear
// scenes down after the object table and the runners they need are gone.
SceneState& sceneState() {
    static SceneState* s = new SceneState;
    return *s;
}

// Compares the resolved paths too, so two spellings of one file find the same entry. The first
// match wins.
int IndexOfPath(const std::string& path) {
    auto& b = sceneState().build;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i] == path || AssetRoot::Resolve(b[i]) == AssetRoot::Resolve(path)) return static_cast<int>(i);
    return -1;
}

bool LoadStaged(const std::string& path, int buildIndex) {
    auto& s = sceneState();
    auto staged = std::make_unique<Scene>(path, buildIndex);
    {
        // Nothing wakes before the new scene is complete and the old one is gone.
        SceneObject::ActivationBatch batch;
        std::string error;
        if (!s.stagedLoader(path, *staged, error)) {
            // Must happen while the batch is still open: its end would otherwise wake the
            // half-built objects. They have not had Awake, so they go without hooks.
            staged->Clear();
            Log::Error("scene " + path + " was not loaded: " + error);
            return false;
        }
        // The old scene's hooks run while it is still the active one. The new objects wake at the
        // closing brace, when GetActiveScene already returns their scene.
        if (s.active) s.active->Clear();
        s.active = std::move(staged);
        SceneObject::NoteStructureChange();
    }
    // A copy, because a listener may add or remove listeners. The active scene is read again for
    // each call, so if one listener loads another scene, the later ones are given that scene.
    auto listeners = s.loaded;
    for (auto& [id, l] : listeners) l(*s.active);
    return true;
}

bool Load(const std::string& path, int buildIndex) {
    auto& s = sceneState();
    if (s.stagedLoader) return LoadStaged(path, buildIndex);
    SceneBuilder builder;
    // The loader runs before anything is cleared, so a bad file costs nothing. With no loader set,
    // the load succeeds with an empty scene.
    if (s.loader) {
        std::string error;
        builder = s.loader(path, error);
        if (!builder) {
            Log::Error("scene " + path + " was not loaded: " + error);
            return false;
        }
    }
    if (s.active) s.active->Clear();
    // Set before the builder runs, so that objects created without a parent land in the new scene.
    s.active = std::make_unique<Scene>(path, buildIndex);
    SceneObject::NoteStructureChange();
    if (builder) {
        SceneObject::ActivationBatch batch;
        builder(*s.active);
    }
    auto listeners = s.loaded;
    for (auto& [id, l] : listeners) l(*s.active);
    return true;
}

}  // namespace

void SceneManager::SetBuildList(std::vector<std::string> paths) { sceneState().build = std::move(paths); }

bool SceneManager::ReadBuildList(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off; bad text gives a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
        error = file + ": invalid JSON";
        return false;
    }
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        error = file + ": expected {\"scenes\": [...]}";
        return false;
    }
    std::vector<std::string> paths;
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        auto& e = j["scenes"][i];
        if (!e.is_string()) {
            error = file + ": scenes[" + std::to_string(i) + "] is not a path";
            return false;
        }
        paths.push_back(e.get<std::string>());
    }
    // Replaced only after every entry has passed, so an error keeps the old list.
    sceneState().build = std::move(paths);
    return true;
}

const std::vector<std::string>& SceneManager::buildList() { return sceneState().build; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(sceneState().build.size()); }
void SceneManager::SetLoader(SceneLoader loader) {
    sceneState().loader = std::move(loader);
    sceneState().stagedLoader = nullptr;
}

void SceneManager::SetStagedLoader(StagedSceneLoader loader) {
    sceneState().stagedLoader = std::move(loader);
    sceneState().loader = nullptr;
}

bool SceneManager::hasStagedLoader() { return static_cast<bool>(sceneState().stagedLoader); }

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("LoadScene: build index " + std::to_string(buildIndex) + " is outside the build list of " +
                   std::to_string(sceneCountInBuildSettings()) + " scenes");
        return;
    }
    // There is room for one request: a second LoadScene in the same frame replaces the first.
    sceneState().request = Request{true, buildIndex, sceneState().build[static_cast<size_t>(buildIndex)]};
}

void SceneManager::LoadScene(const std::string& path) { sceneState().request = Request{true, IndexOfPath(path), path}; }

bool SceneManager::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("LoadScene: build index " + std::to_string(buildIndex) + " is outside the build list of " +
                   std::to_string(sceneCountInBuildSettings()) + " scenes");
        return false;
    }
    return Load(sceneState().build[static_cast<size_t>(buildIndex)], buildIndex);
}

bool SceneManager::LoadSceneNow(const std::string& path) { return Load(path, IndexOfPath(path)); }

bool SceneManager::loadPending() { return sceneState().request.pending; }

void SceneManager::ProcessPendingLoad() {
    auto& s = sceneState();
    if (!s.request.pending) return;
    // Taken out before loading, so that a hook or listener can request the next scene without
    // having it wiped when this load ends.
    Request r = std::move(s.request);
    s.request = Request{};
    Load(r.path, r.index);
}

// Makes an empty scene on first use, so callers get a valid reference even before any load.
Scene& SceneManager::GetActiveScene() {
    auto& s = sceneState();
    if (!s.active) s.active = std::make_unique<Scene>("Untitled", -1);
    return *s.active;
}

Scene& SceneManager::persistentScene() {
    auto& s = sceneState();
    if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *s.persistent;
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // The whole tree moves, not just the given object, since a parent and its children belong to
    // one scene.
    Transform& root = object->transform().root();
    root.sceneObject().MoveToScene(&persistentScene());
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> l) {
    int id = sceneState().nextId++;
    sceneState().loaded.emplace_back(id, std::move(l));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    std::erase_if(sceneState().loaded, [id](auto& p) { return p.first == id; });
}

void SceneManager::ForEachLoadedScene(const std::function<void(Scene&)>& visit) {
    auto& s = sceneState();
    if (s.active) visit(*s.active);
    if (s.persistent) visit(*s.persistent);
}

// The build list, loaders and listeners stay. The scenes are cleared before their pointers are
// reset, so that hooks asking for the active scene still get the old one and do not create a new
// one.
void SceneManager::Reset() {
    auto& s = sceneState();
    if (s.active) s.active->Clear();
    if (s.persistent) s.persistent->Clear();
    s.active.reset();
    s.persistent.reset();
    SceneObject::NoteStructureChange();
    s.request = Request{};
}

}  // namespace Engine
