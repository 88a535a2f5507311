/*
 * Turns data files into live objects and assets, and live objects back into data. Scene loads,
 * template copies and clones follow one path: open an activation batch, expand the JSON into
 * objects through a Session, read the fields, then compare the error count with the one at the
 * start. On errors the objects are destroyed while the batch is still open; otherwise the assets
 * they name can be enabled. Validation loads scenes into scratch ones and enables no assets.
 * Parsed templates and asset results come from the shared caches.
 */
#include "engine/assets/DataLoader.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/DataLoaderInternal.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace Engine {

using namespace Loading;

namespace Loading {

void LogAll(const std::vector<LoadError>& errors) {
    for (auto& e : errors) Log::Error(e.ToString());
}

}  // namespace Loading

// -------------------------------------------------------------------------------------------------------------

void DataLoader::Install() {
    // The details are logged here; the caller's error string gets just a count, such as "3 errors
    // (listed above)".
    SceneManager::SetStagedLoader([](const std::string& path, Scene& staged, std::string& error) {
        std::vector<LoadError> errors;
        if (LoadScene(path, staged, errors)) return true;
        LogAll(errors);
        error = std::to_string(errors.size()) + (errors.size() == 1 ? " error" : " errors") + " (listed above)";
        return false;
    });
}

namespace {

// enable: run OnLoaded of the assets the scene names once it has loaded cleanly (not when only checking).
bool LoadSceneFile(const std::string& path, Scene& staged, std::vector<LoadError>& errors, bool enable) {
    // The list may already hold entries from other files, so success is judged by its growth, not
    // by its being empty.
    size_t before = errors.size();
    std::string key = ResolveTopLevel(path);
    Parsed p = Parse(key);
    if (!p.exists) {
        errors.push_back(LoadError{Display(key), 0, 0, "", "", "", "missing file"});
        return false;
    }
    if (!p.ok) {
        errors.push_back(p.error);
        return false;
    }
    // Stays open until return, so staged.Clear below can destroy the objects before they wake.
    SceneObject::ActivationBatch batch;
    Session s(staged, nullptr, errors);
    Scope& scope = s.NewScope(key);
    s.ExpandScene(*p.root, scope);
    s.ReadAllFields();
    if (errors.size() == before) {
        if (enable) s.EnableAssets();
        return true;
    }
    staged.Clear();
    return false;
}

Asset* LoadAssetFile(const std::string& path, std::vector<LoadError>* errors, bool enable) {
    std::string key = ResolveTopLevel(path);
    bool reported = false;
    std::vector<LoadError> found;
    Asset* a = LoadAssetKey(key, &found, reported);
    // LoadAssetKey says nothing of a missing file, so the error is made here, and the reported
    // flag keeps it to the first call.
    if (!loaderCaches().assets[key].exists && !loaderCaches().assets[key].reported) {
        loaderCaches().assets[key].reported = true;
        found.push_back(LoadError{Display(key), 0, 0, "", "", "", "missing file"});
    }
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    else LogAll(found);
    if (a && enable) EnableAsset(key);
    return a;
}

}  // namespace

bool DataLoader::LoadScene(const std::string& path, Scene& staged, std::vector<LoadError>& errors) {
    return LoadSceneFile(path, staged, errors, true);
}

Asset* DataLoader::LoadAsset(const std::string& path, std::vector<LoadError>* errors) {
    return LoadAssetFile(path, errors, true);
}

bool DataLoader::CheckTemplate(const std::string& path, std::vector<LoadError>* errors) {
    std::string key = ResolveTopLevel(path);
    std::vector<LoadError> found;
    // Tested first because CheckTemplateKey would leave a cache entry for a file that is not
    // there.
    if (!Exists(key)) found.push_back(LoadError{Display(key), 0, 0, "", "", "", "missing file"});
    bool ok = found.empty() && CheckTemplateKey(key, &found);
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    else LogAll(found);
    return ok;
}

// Ends a copy: before is the error count from its start, and root is the index of the top object,
// or negative if there is none. Callers still hold their batch, so the objects destroyed on
// failure have not woken.
static SceneObject* Finish(Session& s, std::vector<LoadError>& errors, size_t before, int root) {
    if (errors.size() != before || root < 0) {
        for (SceneObject* o : s.Roots()) SceneObject::DestroyImmediate(o);
        return nullptr;
    }
    // Done before the caller's batch ends, so OnLoaded of the named assets runs before the new
    // objects wake.
    s.EnableAssets();
    SceneObject* o = s.object(root).object;
    o->name += "(Clone)";
    return o;
}

// A copy of a template file, woken when the outermost activation batch ends; nullptr, with errors, when the
// copy cannot be made.
static SceneObject* MakeCopy(const std::string& key, Transform* parent, std::vector<LoadError>& errors) {
    // A copy goes to its parent's scene, which may differ from the active one.
    Scene& scene = parent ? *parent->sceneObject().scene() : SceneManager::GetActiveScene();
    size_t before = errors.size();
    SceneObject::ActivationBatch batch;
    Session s(scene, parent, errors);
    Scope& outer = s.NewScope(key);
    Ctx c{&s, &outer, &errors, "", "", ""};
    int root = s.ExpandTemplate(key, c);
    s.ReadAllFields();
    return Finish(s, errors, before, root);
}

SceneObject* DataLoader::InstantiateTemplate(const TemplateRef& t, Transform* parent, std::vector<LoadError>& errors) {
    if (!t) {
        errors.push_back(LoadError{"", 0, 0, "", "", "", "Instantiate: the template reference is empty"});
        return nullptr;
    }
    std::string key = ResolveTopLevel(t.path);
    // The first copy of a template not yet checked is its check: a copy is held to more than a check is
    // (it counts the lists a placement fills), so a clean copy proves the file clean, and the file is
    // expanded once instead of twice. A copy with errors is undone before anything of it woke; its errors
    // are the ones reported (they hold the details of the assets it named, reported once), and the check
    // still runs to settle the file's state for later users, its errors counted as told.
    if (TemplateFile(key).state == Check::Unchecked && Exists(key)) {
        size_t before = errors.size();
        if (SceneObject* made = MakeCopy(key, parent, errors)) {
            // Looked up after the copy, since expanding may have touched the cache; a state
            // settled meanwhile is kept.
            TemplateEntry& done = TemplateFile(key);
            if (done.state == Check::Unchecked) done.state = Check::Ok;
            return made;
        }
        // Passing this list marks the stored errors as reported, so a later Instantiate fails
        // without repeating them.
        std::vector<LoadError> told;
        if (!CheckTemplateKey(key, &told)) return nullptr;
        // A clean file whose copy failed: the copy's errors stand, as they would after a passed check.
        return errors.size() == before ? MakeCopy(key, parent, errors) : nullptr;
    }
    if (!CheckTemplateKey(key, &errors)) {
        // Stored errors are handed out once, so this gives later attempts on a missing file a
        // message too.
        if (!Exists(key)) errors.push_back(LoadError{Display(key), 0, 0, "", "", "", "missing file"});
        return nullptr;
    }
    return MakeCopy(key, parent, errors);
}

// Writes the original to JSON and builds a new tree from it, so a clone goes through the same
// field reading and error handling as a file.
SceneObject* DataLoader::Clone(const SceneObject& original, Transform* parent, std::vector<LoadError>& errors) {
    Writer w;
    Json doc = w.WriteTree(original);
    // What cannot be written is left out of the copy, which is still made.
    for (auto& p : w.problems) Log::Warning("Instantiate(" + original.name + "): " + p);
    Scene& scene = parent ? *parent->sceneObject().scene() : SceneManager::GetActiveScene();
    size_t before = errors.size();
    SceneObject::ActivationBatch batch;
    Session s(scene, parent, errors);
    Scope& scope = s.NewScope("Instantiate(" + original.name + ")");
    scope.file = "Instantiate(" + original.name + ")";
    // Both tables belong to w, which is declared before the session and so outlives it. They serve
    // the references that lead out of the copied tree.
    scope.externalObjects = &w.externalObjects;
    scope.externalAssets = &w.externalAssets;
    s.ExpandScene(doc, scope);
    s.ReadAllFields();
    // WriteTree puts the root first, so object 0 is the top of the copy; with no objects, -1 makes
    // Finish fail.
    return Finish(s, errors, before, s.objectCount() ? 0 : -1);
}

std::string DataLoader::Write(const SceneObject& root) {
    Writer w;
    return w.WriteTree(root).dump(2);
}

namespace {

std::vector<DataLoader::BuildSceneRequirement>& BuildRequirements() {
    static std::vector<DataLoader::BuildSceneRequirement> requirements;
    return requirements;
}

// A scene the build list names must be one a player can play: it loads cleanly (its own errors are the
// scene file's, reported when that file is validated) and holds what every level needs.
void CheckBuildScene(const std::string& key, const std::string& named, const std::string& display,
                     const std::string& field, std::vector<LoadError>& errors) {
    if (BuildRequirements().empty()) return;
    Scene scratch(Display(key), -1);
    std::vector<LoadError> sceneErrors;
    {
        SceneObject::ActivationBatch batch;
        // The list starts empty, so a false result means at least one error was added and front()
        // below is valid.
        if (!LoadSceneFile(key, scratch, sceneErrors, false)) {
            errors.push_back(LoadError{display, 0, 0, "", "", field, "scene '" + named + "' does not load (" + sceneErrors.front().ToString() + ")"});
            return;
        }
        for (const auto& need : BuildRequirements()) {
            // An unknown type name gives null, which matches nothing, so the scene is reported as
            // lacking it.
            const TypeInfo* type = types().FindByName(need.type);
            bool found = false;
            scratch.Walk([&](SceneObject& o) {
                // An empty tag accepts any object. The tag and the component must be on the same
                // object.
                if (found || (!need.tag.empty() && o.tag != need.tag)) return;
                // Not woken yet: activeInHierarchy is not set, so the flags up the chain say it.
                for (Transform* t = &o.transform(); t; t = t->parent())
                    if (!t->sceneObject().activeSelf()) return;
                for (const auto& c : o.components())
                    if (type && types().Of(*c) && types().Of(*c)->IsA(*type)) found = true;
            });
            if (!found)
                errors.push_back(LoadError{display, 0, 0, "", "", field,
                                           "scene '" + named + "' has no " + need.what + ": the build lists only playable levels"});
        }
        // Must come before the batch closes, or a clean scene's objects would wake.
        scratch.Clear();
    }
}

}  // namespace

void DataLoader::SetBuildSceneRequirements(std::vector<BuildSceneRequirement> requirements) {
    BuildRequirements() = std::move(requirements);
}

// Picks the check by file name, and by content for what is left. The result compares error counts,
// so entries already in the list do not matter.
bool DataLoader::ValidateFile(const std::string& path, std::vector<LoadError>& errors) {
    size_t before = errors.size();
    std::string key = ResolveTopLevel(path);
    std::string display = Display(key);
    if (!Exists(key)) {
        errors.push_back(LoadError{display, 0, 0, "", "", "", "missing file"});
        return false;
    }
    if (EndsWith(key, ".scene.json")) {
        Scene scratch(display, -1);
        // The batch inside LoadSceneFile is nested in this one, so its end wakes nothing and Clear
        // can still run first.
        SceneObject::ActivationBatch batch;
        LoadSceneFile(key, scratch, errors, false);
        scratch.Clear();
    } else if (EndsWith(key, ".asset.json")) {
        LoadAssetFile(key, &errors, false);
    } else if (fs::path(key).filename() == "build.json") {
        Parsed p = Parse(key);
        if (!p.ok) {
            errors.push_back(p.error);
        } else if (!p.root->is_object() || !p.root->contains("scenes") || !(*p.root)["scenes"].is_array()) {
            errors.push_back(LoadError{display, 0, 0, "", "", "", "expected {\"scenes\": [...]}"});
        } else {
            const Json& scenes = (*p.root)["scenes"];
            if (scenes.empty())
                errors.push_back(LoadError{display, 0, 0, "", "", "scenes", "the build lists no scenes"});
            // Entries are tested one by one, so a bad one does not hide those after it. The tests
            // build on each other: a string, then a resolvable path, then an existing file, then
            // the scene's contents.
            for (size_t i = 0; i < scenes.size(); ++i) {
                std::string field = "scenes[" + std::to_string(i) + "]";
                std::string sceneKey, why;
                if (!scenes[i].is_string())
                    errors.push_back(LoadError{display, 0, 0, "", "", field, "expected a scene path, got " + Brief(scenes[i])});
                else if (!ResolveNamed(scenes[i].get<std::string>(), key, sceneKey, why))
                    errors.push_back(LoadError{display, 0, 0, "", "", field, "scene '" + scenes[i].get<std::string>() + "': " + why});
                else if (!Exists(sceneKey))
                    errors.push_back(LoadError{display, 0, 0, "", "", field, "missing file '" + scenes[i].get<std::string>() + "'"});
                else
                    CheckBuildScene(sceneKey, scenes[i].get<std::string>(), display, field, errors);
            }
        }
    } else {
        // Other JSON with a type but no objects is taken for an asset, the rest for a template.
        Parsed p = Parse(key);
        if (!p.ok) errors.push_back(p.error);
        else if (p.root->is_object() && p.root->contains("type") && !p.root->contains("objects")) LoadAssetFile(key, &errors, false);
        else CheckTemplateKey(key, &errors);
    }
    return errors.size() == before;
}

std::vector<std::string> DataLoader::AllDataFiles() {
    std::vector<std::string> files;
    // With the error_code forms, a missing folder or a failing step ends the walk instead of
    // throwing, leaving the files found so far.
    std::error_code ec;
    std::string root = InAssets("");
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            // Other JSON under assets/ (input scripts, say) is not data of this loader.
            std::string d = Display(Normal(it->path()));
            if (d == "build.json" || EndsWith(d, ".scene.json") || EndsWith(d, ".asset.json") ||
                StartsWith(d, "templates/") || StartsWith(d, "resources/"))
                files.push_back(d);
        }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// Searches the parsed JSON without building objects, so it sees just the components written
// directly on a file's own objects.
std::vector<std::string> DataLoader::TemplatesWith(const std::string& folder, const TypeInfo& component) {
    std::vector<std::string> found;
    std::vector<std::string> files;
    std::error_code ec;
    std::string root = InAssets(folder);
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string key = Normal(it->path());
        if (it->is_regular_file(ec) && EndsWith(key, ".json") && !EndsWith(key, ".asset.json")) files.push_back(key);
    }
    // The added slash keeps a folder "templates/a" from matching "templates/ab/x.json". A path
    // served inline and also found on disk is listed once.
    for (auto& [key, text] : InlineFiles())
        if (StartsWith(key, Normal(fs::path(root)) + "/") && !EndsWith(key, ".asset.json") &&
            std::find(files.begin(), files.end(), key) == files.end())
            files.push_back(key);
    std::sort(files.begin(), files.end());
    for (const std::string& key : files) {
        TemplateEntry& t = TemplateFile(key);
        // A file that did not parse or has no objects list is passed over silently; this is a
        // search, not a check.
        if (!t.file.ok || !t.file.root->is_object() || !t.file.root->contains("objects")) continue;
        const Json& objects = (*t.file.root)["objects"];
        if (!objects.is_array()) continue;
        bool has = false;
        for (const Json& o : objects) {
            if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) continue;
            for (const Json& c : o["components"]) {
                const TypeInfo* type = c.is_object() && c.contains("type") && c["type"].is_string()
                                           ? types().FindByName(c["type"].get<std::string>())
                                           : nullptr;
                has |= type && type->IsA(component);
            }
        }
        if (has) found.push_back(Display(key));
    }
    return found;
}

void DataLoader::AddInlineFile(const std::string& path, std::string text) {
    std::string key = ResolveTopLevel(path);
    InlineFiles()[key] = std::move(text);
    // Drops what was cached under this path, so the next use reads the new text. Entries of other
    // files stay, even those built from the old text.
    loaderCaches().templates.erase(key);
    if (auto it = loaderCaches().assets.find(key); it != loaderCaches().assets.end()) {
        // Retired, not deleted: live objects may still point at the asset.
        if (it->second.asset) loaderCaches().retired.push_back(it->second.asset);
        loaderCaches().assets.erase(it);
    }
}

void DataLoader::ResetForTests() {
    InlineFiles().clear();
    // Must run before the map is cleared, since the map holds the pointers to be retired. The
    // build scene requirements are not reset here.
    for (auto& [k, e] : loaderCaches().assets)
        if (e.asset) loaderCaches().retired.push_back(e.asset);
    loaderCaches().assets.clear();
    loaderCaches().templates.clear();
}

}  // namespace Engine
