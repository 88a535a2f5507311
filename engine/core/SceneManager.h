#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Engine {

// Builds a validated scene's objects into an empty scene.
using SceneBuilder = std::function<void(Scene&)>;
// Reads and checks a scene file; on failure returns an empty builder and says why in error.
using SceneLoader = std::function<SceneBuilder(const std::string& path, std::string& error)>;
// Reads, checks and builds a scene file into staged, whose objects are created but not woken; false, with
// the reason in error, when the file does not load (the staged objects are then destroyed without hooks).
using StagedSceneLoader = std::function<bool(const std::string& path, Scene& staged, std::string& error)>;

// The build's scene list, the active scene, the scene of objects kept across loads, and scene loading.
class SceneManager {
public:
    static void SetBuildList(std::vector<std::string> scenePaths);
    // Reads {"scenes": [...]} from a build.json; false with the reason in error.
    static bool ReadBuildList(const std::string& buildJsonPath, std::string& error);
    static const std::vector<std::string>& buildList();
    static int sceneCountInBuildSettings();

    // The loader scene loads go through; setting one of the two kinds replaces the other.
    static void SetLoader(SceneLoader loader);
    static void SetStagedLoader(StagedSceneLoader loader);
    static bool hasStagedLoader();

    // Replaces the active scene at the end of this frame. An index outside the build list is reported.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& path);
    // Replaces the active scene now; false (the current scene kept) when the file does not load.
    static bool LoadSceneNow(int buildIndex);
    static bool LoadSceneNow(const std::string& path);
    static bool loadPending();
    // Carries out a requested load; the frame loop calls it at the end of the frame.
    static void ProcessPendingLoad();

    static Scene& GetActiveScene();
    // Objects kept across scene loads live here.
    static Scene& persistentScene();
    static void DontDestroyOnLoad(SceneObject* object);

    // Heard after a scene has loaded and its objects have woken.
    static int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    static void RemoveSceneLoadedListener(int id);

    // The active scene, then the kept objects.
    static void ForEachLoadedScene(const std::function<void(Scene&)>& visit);
    // The first component of type T in the loaded scenes, in hierarchy order.
    template <typename T>
    static T* FindComponent(bool includeInactive = false) {
        T* found = nullptr;
        ForEachLoadedScene([&](Scene& s) {
            if (found) return;
            for (SceneObject* root : s.rootObjects())
                if ((found = root->GetComponentInChildren<T>(includeInactive))) return;
        });
        return found;
    }
    template <typename T>
    static std::vector<T*> FindComponents(bool includeInactive = false) {
        std::vector<T*> out;
        FindComponents(out, includeInactive);
        return out;
    }
    // The same into out, emptied first: a caller that keeps out allocates nothing once it is large enough.
    template <typename T>
    static void FindComponents(std::vector<T*>& out, bool includeInactive = false) {
        // The walk is done again only when the scenes changed since the last search for the same type.
        struct Found {
            int64_t version = -1;
            std::vector<T*> list;
        };
        static Found found[2];
        Found& f = found[includeInactive ? 1 : 0];
        if (f.version != SceneObject::structureChanges()) {
            f.list.clear();
            ForEachLoadedScene([&](Scene& s) {
                for (SceneObject* root : s.rootObjects()) root->GetComponentsInChildren(f.list, includeInactive);
            });
            f.version = SceneObject::structureChanges();
        }
        out.assign(f.list.begin(), f.list.end());
    }

    // Unloads everything (tests).
    static void Reset();
};

}  // namespace Engine
