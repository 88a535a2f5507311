#pragma once
// Engine internal: the parts of the data loader (DataLoader.h), one concept per file.
//   DataPaths.cpp       files and paths: keys, display paths, what a file may name, reading and parsing
//   JsonParsing.cpp     the one-pass reader of plain, valid JSON that parsing tries first
//   DataCaches.cpp      the asset and template caches; loading an asset file, checking a template
//   SceneExpansion.cpp  the objects of a scene, template or clone staged from their data (Session)
//   ValueReading.cpp    field values read from data by their ValueType, errors placed by Ctx
//   DataWriter.cpp      live objects written back to the data form (Writer)
//   DataLoader.cpp      the public entry points
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/DataLoader.h"
#include "engine/assets/LoadError.h"
#include "engine/core/DataValue.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Engine::Loading {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------------------
// Files and paths (DataPaths.cpp). A file is known by its key (an absolute, normalised path) and shown by its
// display path (relative to assets/ when inside it, else relative to the working folder).

// Tests: text served for a key instead of the file system.
std::unordered_map<std::string, std::string>& InlineFiles();
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
std::string Normal(const fs::path& p);
// A path under assets/, absolute even when the asset folder was found relative to the working folder.
std::string InAssets(const std::string& path);
bool Exists(const std::string& key);
std::string Display(const std::string& key);
// A path named inside a data file: ./ and ../ from the naming file's folder, anything else from assets/. The
// path must stay inside assets/ or inside the naming file's own tree. False, with why, when it does not.
bool ResolveNamed(const std::string& written, const std::string& namingKey, std::string& key, std::string& why);
// A path given by a caller (the command line, SceneManager): relative to assets/, or to the working
// folder when it starts with ./ or ../ or only exists there.
std::string ResolveTopLevel(const std::string& path);
// The file's name without its data suffix (.asset.json, .scene.json, .json): an asset's name.
std::string Stem(const std::string& key);

struct Parsed {
    bool exists = false;
    bool ok = false;
    std::shared_ptr<const Json> root;
    LoadError error;
};
// A file read and parsed; its error placed by line and column when it is not JSON.
Parsed Parse(const std::string& key);
// Text that is plain, valid JSON read in one pass into out, the same tree nlohmann's parser builds. False,
// out untouched, for anything else (errors, \u escapes, a byte-order mark, numbers beyond a double): the
// caller then parses with nlohmann, which says what is wrong.
bool ParsePlainJson(std::string_view text, Json& out);
// A value as an error shows it, cut to 40 characters.
std::string Brief(const Json& j);

// ---------------------------------------------------------------------------------------------------------
// Caches (DataCaches.cpp): assets and templates live for the process.

struct AssetEntry {
    bool attempted = false;
    bool exists = false;
    bool loading = false;
    bool ok = false;
    bool reported = false;
    bool enabled = false;  // OnLoaded has run
    Asset* asset = nullptr;
    std::vector<LoadError> errors;
    std::vector<std::string> uses;  // the assets its fields name
};

enum class Check { Unchecked, Checking, Ok, Failed };

struct TemplateEntry {
    bool parsed = false;
    Parsed file;
    Check state = Check::Unchecked;
    bool reported = false;
    std::vector<LoadError> errors;
};

struct Caches {
    std::unordered_map<std::string, AssetEntry> assets;
    std::unordered_map<std::string, TemplateEntry> templates;
    std::vector<Asset*> retired;  // assets of forgotten caches (tests); kept alive on purpose
    // Asset files being read, nested; and those finished since the outermost began, in finishing order.
    int assetDepth = 0;
    std::vector<std::string> nest;
};

Caches& loaderCaches();
// The cache entry of a template file, parsed on first use.
TemplateEntry& TemplateFile(const std::string& key);
inline TypeRegistry& types() { return TypeRegistry::Instance(); }

// ---------------------------------------------------------------------------------------------------------
// Staging objects from data (SceneExpansion.cpp), and where each value's errors go.

struct Scope {
    std::string file;  // display path
    std::string key;
    std::unordered_map<std::string, int> ids;           // object id -> staged object
    std::unordered_map<std::string, Scope*> placements;  // id of a template placement -> the template's scope
    int root = -1;                                       // a template's root
    const std::vector<Object*>* externalObjects = nullptr;
    const std::vector<Asset*>* externalAssets = nullptr;
};

struct FieldValue {
    // The key beside value in its file's tree, which outlives the session as value does.
    std::string_view name;
    const Json* value;
    Scope* scope;
};

struct StagedComponent {
    const TypeInfo* type;
    Component* component;
    Scope* scope;
    std::vector<FieldValue> fields;
};

struct StagedObject {
    SceneObject* object;
    Scope* scope;
    std::string path;
    std::vector<StagedComponent> components;
};

class Session;

// Where a value is read, and where its errors go.
struct Ctx {
    Session* session;  // nullptr in asset files: no objects to refer to
    Scope* scope;
    std::vector<LoadError>* sink;
    std::string objectPath, component, field;

    void Error(std::string message) const {
        sink->push_back(LoadError{scope->file, 0, 0, objectPath, component, field, std::move(message)});
    }
    Ctx Sub(const std::string& suffix) const {
        Ctx c = *this;
        c.field += suffix;
        return c;
    }
    // Expected something else.
    bool Bad(const char* expected, const Json& got) const {
        Error(std::string("expected ") + expected + ", got " + Brief(got));
        return false;
    }
};

// ---------------------------------------------------------------------------------------------------------
// Reading values (ValueReading.cpp).

bool ReadValue(const Json& j, const ValueType& t, void* dst, const Ctx& c);
// A number that a float holds without becoming infinite.
bool FitsFloat(const Json& j);
bool ReadFloats(const Json& j, size_t n, float* out);
bool CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const Ctx& c, const char* what);
void ReadFields(const Json& fields, const TypeInfo& type, void* self, const Ctx& c);
void CheckRequired(const TypeInfo& type, void* self, const Ctx& c);

// Loading through the caches (DataCaches.cpp).
Asset* LoadAssetKey(const std::string& key, std::vector<LoadError>* errors, bool& reportedHere);
bool FinishNest(std::vector<LoadError>* errors);
bool CheckTemplateKey(const std::string& key, std::vector<LoadError>* errors);
void EnableAsset(const std::string& key);

class Session {
public:
    Session(Scene& scene, Transform* rootParent, std::vector<LoadError>& errors)
        : scene_(scene), rootParent_(rootParent), errors_(errors) {}

    // A template checked on its own is a part: the lists a placement fills (MinCount) are not counted.
    bool countLists = true;

    Scope& NewScope(std::string key);

    // The objects of one file: a scene's (roots under the session's root parent) or a template's (its first
    // object is the root, under outerParent; the others default to being its children).
    void ExpandList(const Json& list, Scope& scope, int outerParent, bool isTemplate, const Json* placing,
                    Scope* placingScope);

    // A scene's or clone's list: every object without a parent is a root.
    void ExpandScene(const Json& root, Scope& scope);

    // A template placed by code (Instantiate) or checked on its own.
    int ExpandTemplate(const std::string& key, const Ctx& c);

    // Sets every field of every staged component, then checks required references.
    void ReadAllFields();

    // Looks an id up in scope; "a/b" reaches id b inside the template placed as a.
    int Lookup(const Scope& scope, const std::string& id) const;

    const StagedObject& object(int i) const { return objects_[static_cast<size_t>(i)]; }
    size_t objectCount() const { return objects_.size(); }
    std::vector<SceneObject*> Roots() const;
    std::vector<LoadError>& errors() { return errors_; }
    std::set<std::string>& reported() { return reported_; }
    // Assets named by the session's own fields; enabled once the session has loaded cleanly.
    void NoteAsset(const std::string& key) { assets_.push_back(key); }
    void EnableAssets() const;

private:
    int ExpandObject(const Json& e, Scope& scope, int parent, const Json* placing, Scope* placingScope, Ctx c);
    int ExpandPlacement(const Json& e, const Json& t, Scope& scope, const std::string& id, int parent, Ctx c);
    void ApplyOverrides(const Json& ov, Scope& inner, Scope& placingScope, Ctx c);

    // Where an object goes, for errors found before it exists: its name, else its id.
    std::string PathFor(const Json& e, int parent, size_t i) const;

    static std::string PathOf(const SceneObject& o);
    void ReadAttributes(const Json& e, SceneObject& o, const Ctx& c);
    void ReadComponents(const Json& e, int index, Scope& scope, const Ctx& c);
    Scene& scene_;
    Transform* rootParent_;
    std::vector<LoadError>& errors_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<StagedObject> objects_;
    std::vector<std::string> stack_;  // templates being placed, outermost first
    std::set<std::string> reported_;
    std::vector<std::string> assets_;
};

// ---------------------------------------------------------------------------------------------------------
// Writing (DataWriter.cpp): live objects to the data form.

class Writer {
public:
    Json WriteTree(const SceneObject& root);
    std::vector<Object*> externalObjects;
    std::vector<Asset*> externalAssets;
    std::vector<std::string> problems;

private:
    Json WriteObject(const SceneObject& o, bool isRoot);
    Json WriteFields(const TypeInfo& type, void* self);
    Json RefTo(Object* o);
    Json AssetTo(Asset* a);
    Json WriteConstant(const DataValue& v);
    Json WriteValue(const void* v, const ValueType& t);
    std::unordered_map<const SceneObject*, std::string> ids_;
};

void LogAll(const std::vector<LoadError>& errors);

}  // namespace Engine::Loading
