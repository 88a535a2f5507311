#pragma once
#include <string>
#include <vector>

#include "engine/assets/LoadError.h"
#include "engine/core/Asset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

// Reads the data files (build.json, scenes, templates, assets) into objects, checking everything first, and
// writes live objects back to the same form for cloning. Paths starting with "./" or "../" are relative to
// the file that names them, others relative to assets/. Every error of a file is collected, each with its
// place (LoadError); a file with errors builds nothing that runs.
//
// Objects are created inside an activation batch and are only woken when the outermost batch ends; on an
// error they are destroyed before that, without any hook.
class DataLoader {
public:
    // Makes SceneManager load scenes through this loader; their errors are logged one per line.
    static void Install();

    // Builds a scene file's objects into staged (created, not woken). False when it has errors.
    static bool LoadScene(const std::string& path, Scene& staged, std::vector<LoadError>& errors);
    // The shared asset of a file, loaded and enabled (OnLoaded) on first use; every later call returns the
    // same object. nullptr when the file is missing or has errors (appended to errors the first time only).
    static Asset* LoadAsset(const std::string& path, std::vector<LoadError>* errors = nullptr);
    // Whether a template file exists and is free of errors (appended to errors the first time only).
    static bool CheckTemplate(const std::string& path, std::vector<LoadError>* errors = nullptr);

    // Makes a copy of a template (under parent, or a root of the active scene). nullptr on errors.
    static SceneObject* InstantiateTemplate(const TemplateRef& t, Transform* parent, std::vector<LoadError>& errors);
    // Copies original and its descendants through the data form: references inside the copy point into the
    // copy, references outside it stay as they are, run-time fields start at their defaults.
    static SceneObject* Clone(const SceneObject& original, Transform* parent, std::vector<LoadError>& errors);
    // The data form of an object and its descendants: {"objects": [...]}, ids "o0", "o1"... in hierarchy order.
    static std::string Write(const SceneObject& root);

    // What every scene of the build list must hold: an active object with tag (any when empty) carrying a
    // component of type (a registered class or full name, derived types count). what names it in the error.
    struct BuildSceneRequirement {
        std::string tag;
        std::string type;
        std::string what;
    };
    // Replaces the requirements that validating a build.json checks on each of its scenes (none at first):
    // a build-list scene that lacks one is an error of build.json at that entry.
    static void SetBuildSceneRequirements(std::vector<BuildSceneRequirement> requirements);

    // Checks one file of any kind (build.json, *.scene.json, *.asset.json, a template); true when clean.
    static bool ValidateFile(const std::string& path, std::vector<LoadError>& errors);
    // The data files under assets/, in path order: build.json, *.scene.json, *.asset.json, and the .json files
    // under templates/ and resources/.
    static std::vector<std::string> AllDataFiles();

    // The templates under a folder of assets/ one of whose objects has a component of the given type (or
    // derived from it), in path order.
    static std::vector<std::string> TemplatesWith(const std::string& folder, const TypeInfo& component);

    // Tests: text served for a path instead of the file system.
    static void AddInlineFile(const std::string& path, std::string text);
    // Tests: forgets inline files and the asset and template caches (old assets are kept alive, unused).
    static void ResetForTests();
};

}  // namespace Engine
