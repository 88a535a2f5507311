#include "engine/assets/DataLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/AssetRoot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// ---------------------------------------------------------------------------------------------------------
// Files and paths. A file is known by its key (an absolute, normalised path) and shown by its display path
// (relative to assets/ when inside it, else relative to the working folder).

std::unordered_map<std::string, std::string>& InlineFiles() {
    static auto* files = new std::unordered_map<std::string, std::string>;
    return *files;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string Normal(const fs::path& p) { return p.lexically_normal().string(); }

std::string CurrentDir() {
    std::error_code ec;
    return fs::current_path(ec).string();
}

// A path under assets/, absolute even when the asset folder was found relative to the working folder.
std::string InAssets(const std::string& path) { return Normal(fs::absolute(AssetRoot::Resolve(path))); }

bool Exists(const std::string& key) {
    if (InlineFiles().count(key)) return true;
    std::error_code ec;
    return fs::is_regular_file(key, ec);
}

// Under root, as a relative path; empty when not under it.
std::string RelativeTo(const std::string& key, const std::string& root) {
    std::string r = Normal(fs::path(root));
    if (!r.empty() && r.back() != '/') r += '/';
    return StartsWith(key, r) ? key.substr(r.size()) : std::string();
}

std::string Display(const std::string& key) {
    if (std::string rel = RelativeTo(key, InAssets("")); !rel.empty()) return rel;
    if (std::string rel = RelativeTo(key, CurrentDir()); !rel.empty()) return rel;
    return key;
}

// The folders whose files data may name: assets/, and the folder of each file a caller named outside it
// (a --scene or --validate file), with everything beneath.
std::vector<std::string>& OutsideRoots() {
    static auto* roots = new std::vector<std::string>;
    return *roots;
}

bool Within(const std::string& key, const std::string& root) {
    std::string r = root;
    if (!r.empty() && r.back() != '/') r += '/';
    return StartsWith(key, r);
}

// The same path with symbolic links followed, so that a link inside assets/ cannot lead out of it.
std::string RealPath(const std::string& key) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(key, ec);
    return ec ? key : Normal(real);
}

// The root whose tree the file may name into: assets/, or the outside root holding it.
std::string RootOf(const std::string& namingKey) {
    const std::string assets = InAssets("");
    if (Within(namingKey, assets)) return assets;
    std::string best;
    for (const std::string& r : OutsideRoots())
        if (Within(namingKey, r) && r.size() > best.size()) best = r;
    return best.empty() ? assets : best;
}

// A path named inside a data file: ./ and ../ from the naming file's folder, anything else from assets/. The
// path must stay inside assets/ or inside the naming file's own tree. False, with why, when it does not.
bool ResolveNamed(const std::string& written, const std::string& namingKey, std::string& key, std::string& why) {
    fs::path p(written);
    if (written.empty()) {
        why = "an empty path";
        return false;
    }
    if (p.is_absolute()) {
        why = "an absolute path (data names files relative to assets/, or to itself with ./ and ../)";
        return false;
    }
    if (StartsWith(written, "./") || StartsWith(written, "../")) key = Normal(fs::path(namingKey).parent_path() / p);
    else key = InAssets(written);
    const std::string assets = InAssets(""), root = RootOf(namingKey);
    const std::string real = RealPath(key);
    const bool inside = (Within(key, assets) && Within(real, RealPath(assets))) ||
                        (Within(key, root) && Within(real, RealPath(root)));
    if (!inside) {
        why = "outside the data folder (" + Display(root) + ")";
        return false;
    }
    std::error_code ec;
    if (!InlineFiles().count(key) && fs::exists(key, ec) && !fs::is_regular_file(key, ec)) {
        why = "not a regular file";
        return false;
    }
    return true;
}

// A path given by a caller (the command line, SceneManager): relative to assets/, or to the working
// folder when it starts with ./ or ../ or only exists there. A file outside assets/ may name files of its
// own folder tree.
std::string ResolveTopLevel(const std::string& path) {
    auto outside = [](std::string key) {
        const std::string folder = Normal(fs::path(key).parent_path());
        if (!Within(key, InAssets("")) &&
            std::find(OutsideRoots().begin(), OutsideRoots().end(), folder) == OutsideRoots().end())
            OutsideRoots().push_back(folder);
        return key;
    };
    fs::path p(path);
    if (p.is_absolute()) return outside(Normal(p));
    std::string cwd = Normal(fs::path(CurrentDir()) / p);
    if (StartsWith(path, "./") || StartsWith(path, "../")) return outside(cwd);
    std::string inAssets = InAssets(path);
    if (!Exists(inAssets) && Exists(cwd)) return outside(cwd);
    return inAssets;
}

// False when the file is not there; a file that is there but may not be read (not a regular file, too
// large) is read as empty with why set.
bool ReadText(const std::string& key, std::string& out, std::string& why) {
    if (auto it = InlineFiles().find(key); it != InlineFiles().end()) {
        out = it->second;
        return true;
    }
    std::string reason;
    if (DataFile::Read(key, out, reason)) return true;
    std::error_code ec;
    if (!fs::exists(key, ec)) return false;
    why = reason;
    return true;
}

std::string Stem(const std::string& key) {
    std::string n = fs::path(key).filename().string();
    for (const char* suffix : {".asset.json", ".scene.json", ".json"})
        if (EndsWith(n, suffix)) return n.substr(0, n.size() - std::string_view(suffix).size());
    return n;
}

struct Parsed {
    bool exists = false;
    bool ok = false;
    std::shared_ptr<const Json> root;
    LoadError error;
};

Parsed Parse(const std::string& key) {
    Parsed p;
    std::string text, unreadable;
    if (!ReadText(key, text, unreadable)) return p;
    p.exists = true;
    p.error.file = Display(key);
    if (!unreadable.empty()) {
        p.error.message = "cannot read: " + unreadable;
        return p;
    }
    // Deep nesting would recurse through everything that walks the tree, the parser included.
    if (int line = 0, column = 0; !DataFile::CheckNesting(text, line, column)) {
        p.error.line = line;
        p.error.column = column;
        p.error.message = "nesting deeper than " + std::to_string(DataFile::kMaxNesting) + " levels";
        return p;
    }
    try {
        p.root = std::make_shared<const Json>(Json::parse(text));
        p.ok = true;
    } catch (const Json::parse_error& e) {
        size_t at = std::min(static_cast<size_t>(e.byte > 0 ? e.byte - 1 : 0), text.size());
        int line = 1, column = 1;
        for (size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // nlohmann's text is "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
        if (size_t colon = what.find(": ", what.find("parse error")); colon != std::string::npos) what = what.substr(colon + 2);
        p.error.file = Display(key);
        p.error.line = line;
        p.error.column = column;
        p.error.message = "invalid JSON: " + what;
    } catch (const Json::exception& e) {
        // A number beyond the range of a double ("1e309"): its text, and where it stands.
        std::string what = e.what();
        if (size_t b = what.find("] "); b != std::string::npos) what = what.substr(b + 2);
        p.error.message = "invalid JSON: " + what;
        if (size_t q1 = what.find('\''), q2 = what.rfind('\''); q1 != std::string::npos && q2 > q1) {
            if (size_t at = text.find(what.substr(q1 + 1, q2 - q1 - 1)); at != std::string::npos) {
                p.error.line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
                size_t lineStart = text.rfind('\n', at);
                p.error.column = static_cast<int>(at - (lineStart == std::string::npos ? 0 : lineStart + 1)) + 1;
            }
        }
    }
    return p;
}

std::string Brief(const Json& j) {
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// ---------------------------------------------------------------------------------------------------------
// Caches: assets and templates live for the process.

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

Caches& C() {
    static auto* c = new Caches;
    return *c;
}

TemplateEntry& TemplateFile(const std::string& key) {
    TemplateEntry& t = C().templates[key];
    if (!t.parsed) {
        t.parsed = true;
        t.file = Parse(key);
    }
    return t;
}

TypeRegistry& R() { return TypeRegistry::Instance(); }

// ---------------------------------------------------------------------------------------------------------
// Loading.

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
    std::string name;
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

bool ReadValue(const Json& j, const ValueType& t, void* dst, const Ctx& c);

// A number that a float holds without becoming infinite.
bool FitsFloat(const Json& j) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

bool ReadFloats(const Json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!FitsFloat(j[i])) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const Ctx& c, const char* what) {
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; })) {
            c.Error(std::string("unknown key '") + it.key() + "' in " + what);
            ok = false;
        }
    }
    return ok;
}

void ReadFields(const Json& fields, const TypeInfo& type, void* self, const Ctx& c);
void CheckRequired(const TypeInfo& type, void* self, const Ctx& c);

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

    Scope& NewScope(std::string key) {
        scopes_.push_back(std::make_unique<Scope>());
        Scope& s = *scopes_.back();
        s.file = Display(key);
        s.key = std::move(key);
        return s;
    }

    // The objects of one file: a scene's (roots under the session's root parent) or a template's (its first
    // object is the root, under outerParent; the others default to being its children).
    void ExpandList(const Json& list, Scope& scope, int outerParent, bool isTemplate, const Json* placing,
                    Scope* placingScope) {
        Ctx c{this, &scope, &errors_, "", "", ""};
        if (!list.is_array()) {
            c.Bad("\"objects\": a list of objects", list);
            return;
        }
        if (isTemplate && list.empty()) {
            c.Error("a template needs at least one object (its root)");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& e = list[i];
            Ctx ec = c;
            ec.field = "objects[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                ec.Bad("an object", e);
                continue;
            }
            bool isRoot = isTemplate && i == 0;
            int parent = isTemplate && !isRoot ? scope.root : outerParent;
            ec.objectPath = PathFor(e, parent, i);
            if (auto p = e.find("parent"); p != e.end() && !p->is_null()) {
                if (isRoot) {
                    ec.Error("the root of a template has no parent");
                } else if (!p->is_string()) {
                    ec.Sub(".parent").Bad("the id of an object listed before it", *p);
                } else if (auto it = scope.ids.find(p->get<std::string>()); it == scope.ids.end()) {
                    ec.Sub(".parent").Error("no object with id '" + p->get<std::string>() + "' is listed before it");
                } else {
                    parent = it->second;
                }
            }
            ec.objectPath = PathFor(e, parent, i);
            int index = ExpandObject(e, scope, parent, isRoot ? placing : nullptr, placingScope, ec);
            if (isRoot) scope.root = index;
            if (isRoot && index < 0) return;  // nothing to hang the rest on
        }
    }

    // A scene's or clone's list: every object without a parent is a root.
    void ExpandScene(const Json& root, Scope& scope) {
        Ctx c{this, &scope, &errors_, "", "", ""};
        if (!root.is_object()) {
            c.Bad("{\"objects\": [...]}", root);
            return;
        }
        CheckKeys(root, {"objects"}, c, "the file");
        auto objects = root.find("objects");
        if (objects == root.end()) {
            c.Error("missing \"objects\"");
            return;
        }
        ExpandList(*objects, scope, -1, false, nullptr, nullptr);
    }

    // A template placed by code (Instantiate) or checked on its own.
    int ExpandTemplate(const std::string& key, const Ctx& c) {
        TemplateEntry& t = TemplateFile(key);
        if (!t.file.exists) {
            c.Error("missing file '" + Display(key) + "'");
            return -1;
        }
        if (!t.file.ok) {
            errors_.push_back(t.file.error);
            return -1;
        }
        const Json& root = *t.file.root;
        Scope& scope = NewScope(key);
        Ctx tc{this, &scope, &errors_, "", "", ""};
        if (!root.is_object() || !root.contains("objects")) {
            tc.Bad("{\"objects\": [...]}", root);
            return -1;
        }
        CheckKeys(root, {"objects"}, tc, "the file");
        stack_.push_back(key);
        ExpandList(root["objects"], scope, -1, true, nullptr, nullptr);
        stack_.pop_back();
        return scope.root;
    }

    // Sets every field of every staged component, then checks required references.
    void ReadAllFields() {
        for (size_t i = 0; i < objects_.size(); ++i) {
            for (StagedComponent& sc : objects_[i].components) {
                void* self = MostDerived(sc.component);
                for (const FieldValue& fv : sc.fields) {
                    Ctx c{this, fv.scope, &errors_, objects_[i].path, sc.type->name(), fv.name};
                    const MemberInfo* m = sc.type->FindSerializedField(fv.name);
                    if (!m) {
                        c.field.clear();
                        c.Error("unknown field '" + fv.name + "'");
                        continue;
                    }
                    if (!m->canWrite) continue;
                    void* owner = sc.type->Upcast(self, *m->owner);
                    m->Write(owner, [&](void* v) { ReadValue(*fv.value, *m->type, v, c); });
                }
                Ctx c{this, sc.scope, &errors_, objects_[i].path, sc.type->name(), ""};
                CheckRequired(*sc.type, self, c);
            }
        }
    }

    // Looks an id up in scope; "a/b" reaches id b inside the template placed as a.
    int Lookup(const Scope& scope, const std::string& id) const {
        const Scope* s = &scope;
        std::string_view rest(id);
        while (true) {
            size_t slash = rest.find('/');
            std::string part(rest.substr(0, slash));
            if (slash == std::string_view::npos) {
                if (part.empty()) return s->root;
                auto it = s->ids.find(part);
                return it == s->ids.end() ? -1 : it->second;
            }
            auto p = s->placements.find(part);
            if (p == s->placements.end()) return -1;
            s = p->second;
            rest = rest.substr(slash + 1);
        }
    }

    const StagedObject& object(int i) const { return objects_[static_cast<size_t>(i)]; }
    size_t objectCount() const { return objects_.size(); }
    std::vector<SceneObject*> Roots() const {
        std::vector<SceneObject*> roots;
        for (auto& o : objects_)
            if (o.object && (o.object->transform().parent() == rootParent_ || !o.object->transform().parent()))
                roots.push_back(o.object);
        return roots;
    }
    std::vector<LoadError>& errors() { return errors_; }
    std::set<std::string>& reported() { return reported_; }
    // Assets named by the session's own fields; enabled once the session has loaded cleanly.
    void NoteAsset(const std::string& key) { assets_.push_back(key); }
    void EnableAssets() const {
        for (const std::string& key : assets_) EnableAsset(key);
    }

private:
    int ExpandObject(const Json& e, Scope& scope, int parent, const Json* placing, Scope* placingScope, Ctx c) {
        CheckKeys(e, {"id", "name", "parent", "active", "layer", "tag", "position", "rotation", "scale", "components",
                      "template", "overrides"},
                  c, "an object");
        std::string id;
        if (auto it = e.find("id"); it != e.end()) {
            if (!it->is_string() || it->get<std::string>().empty() ||
                it->get<std::string>().find('/') != std::string::npos) {
                c.Sub(".id").Bad("a non-empty string without '/'", *it);
            } else {
                id = it->get<std::string>();
                if (scope.ids.count(id) || scope.placements.count(id)) {
                    c.Sub(".id").Error("id '" + id + "' is used twice in this file");
                    id.clear();
                }
            }
        }
        if (auto t = e.find("template"); t != e.end()) {
            int index = ExpandPlacement(e, *t, scope, id, parent, c);
            // A template whose root places another template: the outer placement still names, places and
            // adds to that root.
            if (placing && index >= 0) {
                StagedObject& so = objects_[static_cast<size_t>(index)];
                if (auto n = placing->find("name"); n != placing->end() && n->is_string()) {
                    so.object->name = n->get<std::string>();
                    size_t slash = so.path.find_last_of('/');
                    so.path = (slash == std::string::npos ? std::string() : so.path.substr(0, slash + 1)) + so.object->name;
                }
                Ctx pc = c;
                pc.scope = placingScope;
                pc.objectPath = so.path;
                pc.field.clear();
                ReadAttributes(*placing, *so.object, pc);
                ReadComponents(*placing, index, *placingScope, pc);
            }
            return index;
        }

        std::string name = "SceneObject";
        if (auto n = e.find("name"); n != e.end()) {
            if (n->is_string()) name = n->get<std::string>();
            else c.Sub(".name").Bad("a string", *n);
        }
        if (placing)
            if (auto n = placing->find("name"); n != placing->end() && n->is_string()) name = n->get<std::string>();
        Transform* parentTransform = parent >= 0 ? &objects_[static_cast<size_t>(parent)].object->transform() : rootParent_;
        SceneObject* o = SceneObject::CreateIn(scene_, name, parentTransform);
        std::string path = parent >= 0 ? objects_[static_cast<size_t>(parent)].path + "/" + name
                                       : (rootParent_ ? PathOf(rootParent_->sceneObject()) + "/" + name : name);
        int index = static_cast<int>(objects_.size());
        objects_.push_back(StagedObject{o, &scope, path, {}});
        c.objectPath = path;
        c.field.clear();
        ReadAttributes(e, *o, c);
        ReadComponents(e, index, scope, c);
        if (placing) {
            Ctx pc = c;
            pc.scope = placingScope;
            ReadAttributes(*placing, *o, pc);
            ReadComponents(*placing, index, *placingScope, pc);
        }
        if (!id.empty()) scope.ids[id] = index;
        return index;
    }

    int ExpandPlacement(const Json& e, const Json& t, Scope& scope, const std::string& id, int parent, Ctx c) {
        if (!t.is_string()) {
            c.Sub(".template").Bad("a template path", t);
            return -1;
        }
        std::string key, why;
        if (!ResolveNamed(t.get<std::string>(), scope.key, key, why)) {
            c.Sub(".template").Error("template '" + t.get<std::string>() + "': " + why);
            return -1;
        }
        if (std::find(stack_.begin(), stack_.end(), key) != stack_.end() || key == scope.key) {
            std::string chain;
            for (auto& k : stack_) chain += Display(k) + " -> ";
            c.Sub(".template").Error("template '" + t.get<std::string>() + "' includes itself (" + chain + Display(key) + ")");
            return -1;
        }
        TemplateEntry& te = TemplateFile(key);
        if (!te.file.exists) {
            c.Sub(".template").Error("missing file '" + t.get<std::string>() + "'");
            return -1;
        }
        if (!te.file.ok) {
            errors_.push_back(te.file.error);
            return -1;
        }
        const Json& root = *te.file.root;
        Scope& inner = NewScope(key);
        if (!root.is_object() || !root.contains("objects")) {
            Ctx tc{this, &inner, &errors_, "", "", ""};
            tc.Bad("{\"objects\": [...]}", root);
            return -1;
        }
        stack_.push_back(key);
        ExpandList(root["objects"], inner, parent, true, &e, &scope);
        stack_.pop_back();
        if (inner.root < 0) return -1;
        if (!id.empty()) {
            scope.ids[id] = inner.root;
            scope.placements[id] = &inner;
        }
        if (auto ov = e.find("overrides"); ov != e.end()) {
            Ctx oc = c;
            oc.objectPath = objects_[static_cast<size_t>(inner.root)].path;
            ApplyOverrides(*ov, inner, scope, oc);
        }
        return inner.root;
    }

    void ApplyOverrides(const Json& ov, Scope& inner, Scope& placingScope, Ctx c) {
        c.field = "overrides";
        if (!ov.is_object()) {
            c.Bad("an object mapping object ids to components", ov);
            return;
        }
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            Ctx ic = c.Sub("[\"" + it.key() + "\"]");
            int target = Lookup(inner, it.key());
            if (target < 0) {
                ic.Error("template '" + inner.file + "' has no object with id '" + it.key() + "'");
                continue;
            }
            if (!it.value().is_object()) {
                ic.Bad("an object mapping component types to fields", it.value());
                continue;
            }
            StagedObject& so = objects_[static_cast<size_t>(target)];
            for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
                Ctx cc = ic;
                cc.objectPath = so.path;
                std::string why;
                const TypeInfo* type = R().FindByName(ct.key(), &why);
                if (!type) {
                    cc.Error(why);
                    continue;
                }
                auto comp = std::find_if(so.components.begin(), so.components.end(),
                                         [&](const StagedComponent& s) { return s.type->IsA(*type); });
                if (comp == so.components.end()) {
                    cc.Error("object '" + so.path + "' has no " + type->name() + " to override");
                    continue;
                }
                if (!ct.value().is_object()) {
                    cc.Sub("[\"" + ct.key() + "\"]").Bad("an object of fields", ct.value());
                    continue;
                }
                for (auto f = ct.value().begin(); f != ct.value().end(); ++f) {
                    auto existing = std::find_if(comp->fields.begin(), comp->fields.end(),
                                                 [&](const FieldValue& v) { return v.name == f.key(); });
                    FieldValue value{f.key(), &f.value(), &placingScope};
                    if (existing != comp->fields.end()) *existing = value;
                    else comp->fields.push_back(value);
                }
            }
        }
    }

    // Where an object goes, for errors found before it exists: its name, else its id.
    std::string PathFor(const Json& e, int parent, size_t i) const {
        std::string name = "objects[" + std::to_string(i) + "]";
        if (auto n = e.find("name"); n != e.end() && n->is_string()) name = n->get<std::string>();
        else if (auto id = e.find("id"); id != e.end() && id->is_string()) name = id->get<std::string>();
        if (parent >= 0) return objects_[static_cast<size_t>(parent)].path + "/" + name;
        return rootParent_ ? PathOf(rootParent_->sceneObject()) + "/" + name : name;
    }

    static std::string PathOf(const SceneObject& o) {
        std::string p = o.name;
        for (Transform* t = o.transform().parent(); t; t = t->parent()) p = t->sceneObject().name + "/" + p;
        return p;
    }

    void ReadAttributes(const Json& e, SceneObject& o, const Ctx& c) {
        auto vec3 = [&](const char* key, Vector3& out) {
            auto it = e.find(key);
            if (it == e.end()) return false;
            float f[3];
            if (!ReadFloats(*it, 3, f)) return c.Sub(key).Bad("[x, y, z]", *it);
            out = {f[0], f[1], f[2]};
            return true;
        };
        if (auto it = e.find("active"); it != e.end()) {
            if (it->is_boolean()) o.SetActive(it->get<bool>());
            else c.Sub("active").Bad("a boolean", *it);
        }
        if (auto it = e.find("layer"); it != e.end()) {
            if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < 32) o.layer = it->get<int>();
            else c.Sub("layer").Bad("a layer from 0 to 31", *it);
        }
        if (auto it = e.find("tag"); it != e.end()) {
            if (it->is_string()) o.tag = it->get<std::string>();
            else c.Sub("tag").Bad("a string", *it);
        }
        Vector3 v;
        if (vec3("position", v)) o.transform().SetLocalPosition(v);
        if (auto it = e.find("rotation"); it != e.end()) {
            Quaternion q;
            if (ReadValue(*it, TypeOf<Quaternion>(), &q, c.Sub("rotation"))) o.transform().SetLocalRotation(q);
        }
        if (vec3("scale", v)) o.transform().SetLocalScale(v);
    }

    void ReadComponents(const Json& e, int index, Scope& scope, const Ctx& c) {
        auto it = e.find("components");
        if (it == e.end()) return;
        if (!it->is_array()) {
            c.Sub("components").Bad("a list of components", *it);
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& ce = (*it)[i];
            Ctx cc = c.Sub("components[" + std::to_string(i) + "]");
            if (!ce.is_object()) {
                cc.Bad("{\"type\": ..., \"fields\": {...}}", ce);
                continue;
            }
            CheckKeys(ce, {"type", "enabled", "fields"}, cc, "a component");
            auto t = ce.find("type");
            if (t == ce.end() || !t->is_string()) {
                cc.Error("a component needs \"type\"");
                continue;
            }
            std::string why;
            const TypeInfo* type = R().FindByName(t->get<std::string>(), &why);
            if (!type) {
                cc.Error(why);
                continue;
            }
            cc.component = type->name();
            cc.field.clear();
            if (!type->isComponent()) {
                cc.Error(type->fullName() + " is not a component");
                continue;
            }
            if (type->isAbstract() || type->cppType() == typeid(Transform)) {
                cc.Error(type->cppType() == typeid(Transform)
                             ? "the Transform is set by position, rotation and scale"
                             : type->fullName() + " cannot be made by data (it is abstract)");
                continue;
            }
            Component* comp = type->AsComponent(type->Create());
            StagedObject& so = objects_[static_cast<size_t>(index)];
            so.object->AddComponent(std::unique_ptr<Component>(comp));
            if (auto en = ce.find("enabled"); en != ce.end()) {
                if (!en->is_boolean()) cc.Sub("enabled").Bad("a boolean", *en);
                else if (auto* b = dynamic_cast<Behaviour*>(comp)) b->SetEnabled(en->get<bool>());
            }
            StagedComponent sc{type, comp, &scope, {}};
            if (auto f = ce.find("fields"); f != ce.end()) {
                if (!f->is_object()) {
                    cc.Sub("fields").Bad("an object of fields", *f);
                } else {
                    for (auto fi = f->begin(); fi != f->end(); ++fi) sc.fields.push_back(FieldValue{fi.key(), &fi.value(), &scope});
                }
            }
            so.components.push_back(std::move(sc));
        }
    }

    Scene& scene_;
    Transform* rootParent_;
    std::vector<LoadError>& errors_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<StagedObject> objects_;
    std::vector<std::string> stack_;  // templates being placed, outermost first
    std::set<std::string> reported_;
    std::vector<std::string> assets_;
};

// --- references ---

// {"ref": "id"} or {"ref": "id", "component": "Type"}. want: the type the field holds (nullptr: any, the
// object itself unless a component is named). Sets out (nullptr for null); false after an error.
bool ReadRef(const Json& j, const TypeInfo* want, std::type_index wantCpp, const Ctx& c, Object*& out) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) return c.Bad("{\"ref\": \"id\"}", j);
    CheckKeys(j, {"ref", "component"}, c, "a reference");
    std::string id = j["ref"].get<std::string>();
    if (StartsWith(id, "@") && c.scope->externalObjects) {
        size_t n = std::strtoul(id.c_str() + 1, nullptr, 10);
        if (n < c.scope->externalObjects->size()) out = (*c.scope->externalObjects)[n];
        return true;
    }
    int index = c.session ? c.session->Lookup(*c.scope, id) : -1;
    if (index < 0) {
        c.Error("dangling reference '" + id + "': no object with that id in " + c.scope->file);
        return false;
    }
    SceneObject* o = c.session->object(index).object;
    const std::string& path = c.session->object(index).path;
    const TypeInfo* named = want;
    if (auto comp = j.find("component"); comp != j.end()) {
        if (!comp->is_string()) return c.Bad("a component type name", *comp);
        std::string why;
        named = R().FindByName(comp->get<std::string>(), &why);
        if (!named) {
            c.Error(why);
            return false;
        }
    } else if (!want || wantCpp == typeid(SceneObject)) {
        out = o;
        return true;
    }
    if (named->cppType() == typeid(SceneObject)) {
        out = o;
    } else {
        for (auto& comp : o->components()) {
            const TypeInfo* ct = R().Of(*comp);
            if (ct && ct->IsA(*named)) {
                out = comp.get();
                break;
            }
        }
        if (!out) {
            c.Error("wrong-typed reference: '" + id + "' (" + path + ") has no " + named->name());
            return false;
        }
    }
    if (want && named != want) {
        const TypeInfo* got = R().Of(*out);
        if (!got || !got->IsA(*want)) {
            c.Error("wrong-typed reference: '" + id + "' names a " + (got ? got->name() : named->name()) + ", not a " +
                    want->name());
            out = nullptr;
            return false;
        }
    }
    return true;
}

bool ReadAssetRef(const Json& j, const Ctx& c, Asset*& out) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) return c.Bad("{\"asset\": \"path\"}", j);
    CheckKeys(j, {"asset"}, c, "an asset reference");
    std::string path = j["asset"].get<std::string>();
    if (StartsWith(path, "@") && c.scope->externalAssets) {
        size_t n = std::strtoul(path.c_str() + 1, nullptr, 10);
        if (n < c.scope->externalAssets->size()) out = (*c.scope->externalAssets)[n];
        return true;
    }
    std::string key, why;
    if (!ResolveNamed(path, c.scope->key, key, why)) {
        c.Error("asset '" + path + "': " + why);
        return false;
    }
    bool reportedHere = false;
    out = LoadAssetKey(key, c.sink, reportedHere);
    AssetEntry& e = C().assets[key];
    if (!e.exists) {
        c.Error("missing file '" + path + "'");
        return false;
    }
    if (!e.ok && !e.loading) {
        c.Error("asset '" + path + "' did not load" +
                (reportedHere ? " (its errors are listed above)" : " (its errors were reported when it was first loaded)"));
        out = nullptr;
        return false;
    }
    // Enabled with what names it, once that has loaded cleanly.
    if (c.session) c.session->NoteAsset(key);
    else C().assets[c.scope->key].uses.push_back(key);
    return true;
}

bool ReadTemplateRef(const Json& j, const Ctx& c, TemplateRef& out) {
    out = {};
    if (j.is_null()) return true;
    if (!j.is_object() || !j.contains("template") || !j["template"].is_string())
        return c.Bad("{\"template\": \"path\"}", j);
    CheckKeys(j, {"template"}, c, "a template reference");
    std::string path = j["template"].get<std::string>();
    std::string key, why;
    if (!ResolveNamed(path, c.scope->key, key, why)) {
        c.Error("template '" + path + "': " + why);
        return false;
    }
    if (!Exists(key)) {
        c.Error("missing file '" + path + "'");
        return false;
    }
    if (!CheckTemplateKey(key, c.sink)) {
        c.Error("template '" + path + "' has errors");
        return false;
    }
    out.path = Display(key);
    return true;
}

// --- values ---

bool ReadCallbacks(const Json& j, const ValueType& t, void* dst, const Ctx& c);

bool ReadValue(const Json& j, const ValueType& t, void* dst, const Ctx& c) {
    switch (t.kind) {
        case ValueKind::None: return true;
        case ValueKind::Bool:
            if (!j.is_boolean()) return c.Bad("a boolean", j);
            *static_cast<bool*>(dst) = j.get<bool>();
            return true;
        case ValueKind::Int: {
            if (!j.is_number_integer()) return c.Bad("an integer", j);
            // Read as unsigned first: 18446744073709551615 must not wrap to -1.
            if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
                return c.Bad("an integer that fits 32 bits", j);
            int64_t v = j.get<int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return c.Bad("an integer that fits 32 bits", j);
            *static_cast<int*>(dst) = static_cast<int>(v);
            return true;
        }
        case ValueKind::Float:
            if (!j.is_number()) return c.Bad("a number", j);
            if (!FitsFloat(j)) return c.Bad("a number within the range of a float", j);
            *static_cast<float*>(dst) = j.get<float>();
            return true;
        case ValueKind::Double:
            if (!j.is_number() || !std::isfinite(j.get<double>())) return c.Bad("a finite number", j);
            *static_cast<double*>(dst) = j.get<double>();
            return true;
        case ValueKind::String:
            if (!j.is_string()) return c.Bad("a string", j);
            *static_cast<std::string*>(dst) = j.get<std::string>();
            return true;
        case ValueKind::Vector2: {
            float f[2];
            if (!ReadFloats(j, 2, f)) return c.Bad("[x, y]", j);
            *static_cast<Vector2*>(dst) = {f[0], f[1]};
            return true;
        }
        case ValueKind::Vector3: {
            float f[3];
            if (!ReadFloats(j, 3, f)) return c.Bad("[x, y, z]", j);
            *static_cast<Vector3*>(dst) = {f[0], f[1], f[2]};
            return true;
        }
        case ValueKind::Quaternion: {
            float f[4];
            if (ReadFloats(j, 3, f)) {
                *static_cast<Quaternion*>(dst) = Quaternion::Euler(f[0], f[1], f[2]);
                return true;
            }
            if (j.is_object() && j.size() == 1 && j.contains("quat") && ReadFloats(j["quat"], 4, f)) {
                Quaternion q(f[0], f[1], f[2], f[3]);
                if (Quaternion::Dot(q, q) < 1e-12f) return c.Bad("a quaternion of non-zero length", j);
                *static_cast<Quaternion*>(dst) = q.normalized();
                return true;
            }
            return c.Bad("Euler angles [x, y, z] or {\"quat\": [x, y, z, w]}", j);
        }
        case ValueKind::Color: {
            float f[4] = {0, 0, 0, 1};
            if (!ReadFloats(j, 4, f) && !ReadFloats(j, 3, f)) return c.Bad("a colour [r, g, b, a]", j);
            *static_cast<Color*>(dst) = {f[0], f[1], f[2], f[3]};
            return true;
        }
        case ValueKind::Enum: {
            const TypeInfo* e = R().Find(t.target);
            if (!e) {
                c.Error("enumeration type not registered");
                return false;
            }
            int64_t v = 0;
            if (!j.is_string() || !e->EnumValue(j.get<std::string>(), v)) {
                std::string names;
                for (auto& [n, val] : e->enumerators()) names += (names.empty() ? "" : ", ") + n;
                c.Error("expected a name of " + e->name() + " (" + names + "), got " + Brief(j));
                return false;
            }
            t.setEnum(dst, v);
            return true;
        }
        case ValueKind::Object: {
            Object* o = nullptr;
            const TypeInfo* want = R().Find(t.target);
            if (!ReadRef(j, want, t.target, c, o)) return false;
            // An unregistered interface: the first component that is one.
            if (!want && o && t.target != typeid(SceneObject) && !j.contains("component"))
                if (auto* so = dynamic_cast<SceneObject*>(o))
                    for (auto& comp : so->components())
                        if (t.setObject(dst, comp.get())) return true;
            if (!t.setObject(dst, o)) {
                const TypeInfo* got = R().Of(*o);
                c.Error("wrong-typed reference: " + Brief(j) + " is a " + (got ? got->name() : "?") + ", not a " +
                        (R().Find(t.target) ? R().Find(t.target)->name() : std::string(t.target.name())));
                return false;
            }
            return true;
        }
        case ValueKind::Asset: {
            Asset* a = nullptr;
            if (!ReadAssetRef(j, c, a)) return false;
            if (!t.setAsset(dst, a)) {
                const TypeInfo* got = R().Of(*a);
                const TypeInfo* want = R().Find(t.target);
                c.Error("wrong-typed reference: " + Brief(j) + " is a " + (got ? got->name() : "?") + ", not a " +
                        (want ? want->name() : std::string(t.target.name())));
                return false;
            }
            return true;
        }
        case ValueKind::Template: return ReadTemplateRef(j, c, *static_cast<TemplateRef*>(dst));
        case ValueKind::Record: {
            const TypeInfo* r = R().Find(t.target);
            if (!r) {
                c.Error("record type not registered");
                return false;
            }
            if (!j.is_object()) return c.Bad(("an object of " + r->name() + "'s fields").c_str(), j);
            size_t before = c.sink->size();
            ReadFields(j, *r, dst, c);
            CheckRequired(*r, dst, c);
            return c.sink->size() == before;
        }
        case ValueKind::List: {
            if (!j.is_array()) return c.Bad("a list", j);
            t.resize(dst, j.size());
            bool ok = true;
            for (size_t i = 0; i < j.size(); ++i)
                ok &= ReadValue(j[i], *t.element, t.at(dst, i), c.Sub("[" + std::to_string(i) + "]"));
            return ok;
        }
        case ValueKind::Polymorphic: {
            if (j.is_null()) {
                t.reset(dst, nullptr);
                return true;
            }
            const TypeInfo* base = R().Find(t.target);
            if (!base) {
                c.Error("base type not registered");
                return false;
            }
            if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
                return c.Bad("{\"type\": ..., \"fields\": {...}}", j);
            CheckKeys(j, {"type", "fields"}, c, "an entry");
            std::string why;
            const TypeInfo* type = R().FindByName(j["type"].get<std::string>(), &why);
            if (!type) {
                c.Error(why);
                return false;
            }
            if (!type->IsA(*base)) {
                c.Error(type->name() + " is not a " + base->name());
                return false;
            }
            if (type->isAbstract()) {
                c.Error(type->fullName() + " cannot be made by data (it is abstract)");
                return false;
            }
            void* p = type->Create();
            t.reset(dst, type->Upcast(p, *base));
            size_t before = c.sink->size();
            if (auto f = j.find("fields"); f != j.end()) {
                if (f->is_object()) ReadFields(*f, *type, p, c);
                else c.Sub(".fields").Bad("an object of fields", *f);
            }
            CheckRequired(*type, p, c);
            return c.sink->size() == before;
        }
        case ValueKind::Callback: return ReadCallbacks(j, t, dst, c);
    }
    return false;
}

void ReadFields(const Json& fields, const TypeInfo& type, void* self, const Ctx& c) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        Ctx fc = c.Sub((c.field.empty() ? "" : ".") + it.key());
        const MemberInfo* m = type.FindSerializedField(it.key());
        if (!m) {
            fc.Error(type.name() + " has no field '" + it.key() + "'");
            continue;
        }
        if (!m->canWrite) continue;
        void* owner = type.Upcast(self, *m->owner);
        m->Write(owner, [&](void* v) { ReadValue(it.value(), *m->type, v, fc); });
    }
}

void CheckRequired(const TypeInfo& type, void* self, const Ctx& c) {
    type.ForEachSerializedField([&](const MemberInfo& m) {
        if (m.minCount > 0 && m.canRead && m.type->kind == ValueKind::List && (!c.session || c.session->countLists)) {
            size_t n = 0;
            m.Read(type.Upcast(self, *m.owner), [&](const void* v) { n = m.type->size(v); });
            if (n < m.minCount)
                c.Sub((c.field.empty() ? "" : ".") + m.name)
                    .Error("'" + m.name + "' needs at least " + std::to_string(m.minCount) + " entries, has " +
                           std::to_string(n));
        }
        if (!m.required || !m.canRead) return;
        bool set = true;
        m.Read(type.Upcast(self, *m.owner), [&](const void* v) {
            switch (m.type->kind) {
                case ValueKind::Object: set = m.type->getObject(v) != nullptr; break;
                case ValueKind::Asset: set = m.type->getAsset(v) != nullptr; break;
                case ValueKind::Template: set = static_cast<bool>(*static_cast<const TemplateRef*>(v)); break;
                default: break;
            }
        });
        if (!set) c.Sub((c.field.empty() ? "" : ".") + m.name).Error("required reference '" + m.name + "' is not set");
    });
}

// A constant argument read as the parameter's kind; false (with errors in c's sink) when it is not one.
bool ReadConstant(const Json& j, const ValueType& p, DataValue& out, const Ctx& c) {
    switch (p.kind) {
        case ValueKind::Bool: {
            bool v;
            if (!ReadValue(j, p, &v, c)) return false;
            out = DataValue(v);
            return true;
        }
        case ValueKind::Int: {
            int v;
            if (!ReadValue(j, p, &v, c)) return false;
            out = DataValue(v);
            return true;
        }
        case ValueKind::Float: {
            float v;
            if (!ReadValue(j, p, &v, c)) return false;
            out = DataValue(v);
            return true;
        }
        case ValueKind::Double: {
            double v;
            if (!ReadValue(j, p, &v, c)) return false;
            out = DataValue(v);
            return true;
        }
        case ValueKind::String: {
            std::string v;
            if (!ReadValue(j, p, &v, c)) return false;
            out = DataValue(std::move(v));
            return true;
        }
        case ValueKind::Vector2: {
            Vector2 v;
            if (!ReadValue(j, p, &v, c)) return false;
            out = DataValue(v);
            return true;
        }
        case ValueKind::Vector3: {
            Vector3 v;
            if (!ReadValue(j, p, &v, c)) return false;
            out = DataValue(v);
            return true;
        }
        case ValueKind::Quaternion: {
            Quaternion v;
            if (!ReadValue(j, p, &v, c)) return false;
            out = DataValue(v);
            return true;
        }
        case ValueKind::Color: {
            Color v;
            if (!ReadValue(j, p, &v, c)) return false;
            out = DataValue(v);
            return true;
        }
        case ValueKind::Template: {
            TemplateRef v;
            if (!ReadTemplateRef(j, c, v)) return false;
            out = DataValue(v);
            return true;
        }
        case ValueKind::Enum: {
            const TypeInfo* e = R().Find(p.target);
            int64_t v = 0;
            if (!e || !j.is_string() || !e->EnumValue(j.get<std::string>(), v)) {
                c.Bad("a name of the enumeration", j);
                return false;
            }
            out = DataValue::OfEnum(v);
            return true;
        }
        case ValueKind::Object: {
            Object* o = nullptr;
            const TypeInfo* want = R().Find(p.target);
            if (!ReadRef(j, want, p.target, c, o)) return false;
            out = DataValue::OfObject(o);
            return true;
        }
        case ValueKind::Asset: {
            Asset* a = nullptr;
            if (!ReadAssetRef(j, c, a)) return false;
            const TypeInfo* want = R().Find(p.target);
            const TypeInfo* got = a ? R().Of(*a) : nullptr;
            if (a && want && (!got || !got->IsA(*want))) {
                c.Error("wrong-typed reference: " + Brief(j) + " is a " + (got ? got->name() : "?") + ", not a " + want->name());
                return false;
            }
            out = DataValue::OfAsset(a);
            return true;
        }
        default:
            c.Error(std::string("a constant argument cannot be ") + ValueKindName(p.kind));
            return false;
    }
}

std::string MethodNames(const TypeInfo& type) {
    std::vector<std::string> names;
    std::function<void(const TypeInfo&)> walk = [&](const TypeInfo& t) {
        for (const MemberInfo* m : t.methods())
            if (std::find(names.begin(), names.end(), m->name) == names.end()) names.push_back(m->name);
        for (auto& b : t.bases()) walk(*b.type);
    };
    walk(type);
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? "none" : s;
}

bool ReadCallbacks(const Json& j, const ValueType& t, void* dst, const Ctx& c) {
    CallbackListBase* list = t.callbacks(dst);
    list->ClearPersistentCalls();
    if (j.is_null()) return true;
    if (!j.is_array()) return c.Bad("a list of calls", j);
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        Ctx ec = c.Sub("[" + std::to_string(i) + "]");
        const Json& e = j[i];
        if (!e.is_object()) {
            ok = ec.Bad("{\"target\": ..., \"method\": ...}", e);
            continue;
        }
        CheckKeys(e, {"target", "method", "arg"}, ec, "a call");
        auto target = e.find("target");
        auto method = e.find("method");
        if (target == e.end() || method == e.end() || !method->is_string()) {
            ok = false;
            ec.Error("a call needs \"target\" and \"method\"");
            continue;
        }
        PersistentCall call;
        Object* o = nullptr;
        Asset* a = nullptr;
        Ctx tc = ec.Sub(".target");
        if (target->is_object() && target->contains("asset")) {
            if (!ReadAssetRef(*target, tc, a)) {
                ok = false;
                continue;
            }
        } else if (!ReadRef(*target, nullptr, typeid(void), tc, o)) {
            ok = false;
            continue;
        }
        if (!o && !a) {
            ok = false;
            tc.Error("a call needs a target");
            continue;
        }
        const TypeInfo* type = o ? R().Of(*o) : R().Of(*a);
        if (!type) {
            ok = false;
            tc.Error("the target's type is not registered");
            continue;
        }
        std::string name = method->get<std::string>();
        std::vector<const MemberInfo*> candidates;
        type->FindMethods(name, candidates);
        Ctx mc = ec.Sub(".method");
        if (candidates.empty()) {
            ok = false;
            mc.Error("unknown method: " + type->name() + " has no method '" + name + "' (it has: " + MethodNames(*type) + ")");
            continue;
        }
        const MemberInfo* chosen = nullptr;
        std::string why;
        if (auto arg = e.find("arg"); arg != e.end()) {
            std::vector<LoadError> quiet;
            for (const MemberInfo* m : candidates) {
                if (!m->type) {
                    why = "method '" + name + "' takes no argument, but the entry gives one";
                    continue;
                }
                Ctx qc = ec.Sub(".arg");
                qc.sink = &quiet;
                DataValue v;
                if (!ReadConstant(*arg, *m->type, v, qc)) {
                    why = "unfit argument: method '" + name + "' takes " + ValueKindName(m->type->kind) + ", got " + Brief(*arg);
                    if (!quiet.empty() && quiet.back().message.find("reference") != std::string::npos) why = quiet.back().message;
                    continue;
                }
                chosen = m;
                call.argument = CallArgument::Constant;
                call.constant = std::move(v);
                break;
            }
        } else {
            for (int pass = 0; pass < 2 && !chosen; ++pass) {
                for (const MemberInfo* m : candidates) {
                    CallArgument how;
                    if (!CallbackListBase::Fit(*m, t.eventArgument, t.eventArgumentCount, ValueKind::None, how, why)) continue;
                    if (pass == 0 && how == CallArgument::None && candidates.size() > 1) continue;
                    chosen = m;
                    call.argument = how;
                    break;
                }
            }
            if (!chosen) why = "unfit arguments: " + why;
        }
        if (!chosen) {
            ok = false;
            mc.Error(why);
            continue;
        }
        if (o) call.object = o->id();
        call.asset = a;
        call.targetType = type;
        call.method = chosen;
        list->AddPersistentCall(std::move(call));
    }
    return ok;
}

// --- assets and templates ---

Asset* LoadAssetKey(const std::string& key, std::vector<LoadError>* errors, bool& reportedHere) {
    AssetEntry& e = C().assets[key];
    if (e.attempted) {
        if (errors && !e.reported && !e.loading) {
            errors->insert(errors->end(), e.errors.begin(), e.errors.end());
            e.reported = true;
            reportedHere = !e.errors.empty();
        }
        return e.ok || e.loading ? e.asset : nullptr;
    }
    e.attempted = true;
    ++C().assetDepth;
    struct Leave {
        ~Leave() { --C().assetDepth; }
    } leave;
    Parsed p = Parse(key);
    e.exists = p.exists;
    std::vector<LoadError> found;
    Scope scope;
    scope.file = Display(key);
    scope.key = key;
    Ctx c{nullptr, &scope, &found, "", "", ""};
    if (!p.exists) {
        return nullptr;
    } else if (!p.ok) {
        found.push_back(p.error);
    } else {
        const Json& root = *p.root;
        if (!root.is_object() || !root.contains("type") || !root["type"].is_string()) {
            c.Bad("{\"type\": ..., \"fields\": {...}}", root);
        } else {
            CheckKeys(root, {"type", "fields"}, c, "an asset file");
            std::string why;
            const TypeInfo* type = R().FindByName(root["type"].get<std::string>(), &why);
            if (!type) {
                c.Error(why);
            } else if (!type->isAsset()) {
                c.Error(type->fullName() + " is not an asset type");
            } else if (type->isAbstract()) {
                c.Error(type->fullName() + " cannot be made by data (it is abstract)");
            } else {
                void* self = type->Create();
                Asset* asset = type->AsAsset(self);
                asset->SetName(Stem(key));
                asset->SetPath(Display(key));
                e.asset = asset;
                e.loading = true;  // assets may refer to each other in a ring
                c.component = type->name();
                if (auto f = root.find("fields"); f != root.end()) {
                    if (f->is_object()) ReadFields(*f, *type, self, c);
                    else c.Sub("fields").Bad("an object of fields", *f);
                }
                CheckRequired(*type, self, c);
            }
        }
    }
    // The entry may have moved while nested assets loaded.
    AssetEntry& done = C().assets[key];
    done.loading = false;
    done.ok = found.empty() && done.asset;
    done.errors = std::move(found);
    if (errors && !done.errors.empty()) {
        errors->insert(errors->end(), done.errors.begin(), done.errors.end());
        done.reported = true;
        reportedHere = true;
    }
    C().nest.push_back(key);
    if (C().assetDepth == 1) reportedHere |= FinishNest(errors);
    AssetEntry& last = C().assets[key];
    return last.ok ? last.asset : nullptr;
}

// The assets read under one outermost asset load, every field of each now set (rings included): each is
// validated, and one that names a refused asset is refused too. Enabling waits for what names them.
// True when errors were added to the sink.
bool FinishNest(std::vector<LoadError>* errors) {
    std::vector<std::string> nest = std::move(C().nest);
    C().nest.clear();
    std::vector<LoadError> found;
    for (const std::string& key : nest) {
        AssetEntry& e = C().assets[key];
        if (!e.ok) continue;
        std::vector<std::string> problems;
        e.asset->Validate(problems);
        for (std::string& problem : problems)
            e.errors.push_back(LoadError{Display(key), 0, 0, "", "", "", std::move(problem)});
        if (!problems.empty()) {
            e.ok = false;
            found.insert(found.end(), e.errors.begin(), e.errors.end());
        }
    }
    for (bool spread = true; spread;) {
        spread = false;
        for (const std::string& key : nest) {
            AssetEntry& e = C().assets[key];
            if (!e.ok) continue;
            for (const std::string& used : e.uses) {
                if (C().assets[used].ok) continue;
                e.ok = false;
                e.errors.push_back(LoadError{Display(key), 0, 0, "", "", "",
                                             "asset '" + Display(used) + "' did not load (its errors are listed above)"});
                found.push_back(e.errors.back());
                spread = true;
                break;
            }
        }
    }
    if (found.empty()) return false;
    for (const std::string& key : nest)
        if (!C().assets[key].ok) C().assets[key].reported = true;
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    return errors != nullptr;
}

// Runs OnLoaded of a clean asset and of the assets it names, those first, each once.
void EnableAsset(const std::string& key) {
    AssetEntry& e = C().assets[key];
    if (!e.ok || e.enabled) return;
    e.enabled = true;  // before the assets it names: they may name it back
    std::vector<std::string> uses = e.uses;
    for (const std::string& used : uses) EnableAsset(used);
    C().assets[key].asset->OnLoaded();
}

bool CheckTemplateKey(const std::string& key, std::vector<LoadError>* errors) {
    TemplateEntry& t = TemplateFile(key);
    if (t.state == Check::Checking || t.state == Check::Ok) return true;
    if (t.state == Check::Unchecked) {
        t.state = Check::Checking;
        std::vector<LoadError> found;
        {
            SceneObject::ActivationBatch batch;
            Scene scratch("validation", -1);
            Session s(scratch, nullptr, found);
            s.countLists = false;
            Scope& outer = s.NewScope(key);
            Ctx c{&s, &outer, &found, "", "", ""};
            s.ExpandTemplate(key, c);
            s.ReadAllFields();
            scratch.Clear();
        }
        TemplateEntry& done = TemplateFile(key);
        done.errors = std::move(found);
        done.state = done.errors.empty() ? Check::Ok : Check::Failed;
    }
    TemplateEntry& done = TemplateFile(key);
    if (errors && !done.reported) {
        errors->insert(errors->end(), done.errors.begin(), done.errors.end());
        done.reported = true;
    }
    return done.state == Check::Ok;
}

// ---------------------------------------------------------------------------------------------------------
// Writing: live objects to the data form.

class Writer {
public:
    Json WriteTree(const SceneObject& root) {
        std::vector<const SceneObject*> order;
        root.transform().Walk([&](Transform& t) { order.push_back(&t.sceneObject()); });
        for (size_t i = 0; i < order.size(); ++i) ids_[order[i]] = "o" + std::to_string(i);
        Json objects = Json::array();
        for (const SceneObject* o : order) objects.push_back(WriteObject(*o, o == &root));
        Json doc = Json::object();
        doc["objects"] = std::move(objects);
        return doc;
    }

    std::vector<Object*> externalObjects;
    std::vector<Asset*> externalAssets;
    std::vector<std::string> problems;

private:
    Json WriteObject(const SceneObject& o, bool isRoot) {
        Json j = Json::object();
        j["id"] = ids_.at(&o);
        j["name"] = o.name;
        if (!isRoot) j["parent"] = ids_.at(&o.transform().parent()->sceneObject());
        if (!o.activeSelf()) j["active"] = false;
        if (o.layer != 0) j["layer"] = o.layer;
        if (!o.tag.empty()) j["tag"] = o.tag;
        const Transform& t = o.transform();
        Vector3 p = t.localPosition(), s = t.localScale();
        Quaternion q = t.localRotation();
        j["position"] = {p.x, p.y, p.z};
        j["rotation"] = {{"quat", {q.x, q.y, q.z, q.w}}};
        j["scale"] = {s.x, s.y, s.z};
        Json comps = Json::array();
        for (auto& c : o.components()) {
            if (dynamic_cast<const Transform*>(c.get())) continue;
            const TypeInfo* type = R().Of(*c);
            if (!type) {
                problems.push_back("object '" + o.name + "': a component of unregistered type " + typeid(*c).name() +
                                   " is not copied");
                continue;
            }
            Json cj = Json::object();
            cj["type"] = type->fullName();
            if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
            cj["fields"] = WriteFields(*type, MostDerived(c.get()));
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
        return j;
    }

    Json WriteFields(const TypeInfo& type, void* self) {
        Json f = Json::object();
        type.ForEachSerializedField([&](const MemberInfo& m) {
            if (!m.canRead) return;
            m.Read(type.Upcast(self, *m.owner), [&](const void* v) { f[m.name] = WriteValue(v, *m.type); });
        });
        return f;
    }

    Json RefTo(Object* o) {
        if (!o) return nullptr;
        if (auto* so = dynamic_cast<SceneObject*>(o)) {
            if (auto it = ids_.find(so); it != ids_.end()) return {{"ref", it->second}};
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            if (auto it = ids_.find(&c->sceneObject()); it != ids_.end()) {
                const TypeInfo* type = R().Of(*c);
                Json j = {{"ref", it->second}};
                if (type) j["component"] = type->fullName();
                return j;
            }
        }
        externalObjects.push_back(o);
        return {{"ref", "@" + std::to_string(externalObjects.size() - 1)}};
    }

    Json AssetTo(Asset* a) {
        if (!a) return nullptr;
        if (!a->path().empty()) return {{"asset", a->path()}};
        externalAssets.push_back(a);
        return {{"asset", "@" + std::to_string(externalAssets.size() - 1)}};
    }

    Json WriteConstant(const DataValue& v) {
        switch (v.kind()) {
            case ValueKind::Bool: return v.AsBool();
            case ValueKind::Int: return v.AsInt();
            case ValueKind::Float: return v.AsFloat();
            case ValueKind::Double: return v.AsDouble();
            case ValueKind::String: return v.AsString();
            case ValueKind::Vector2: return {v.AsVector2().x, v.AsVector2().y};
            case ValueKind::Vector3: return {v.AsVector3().x, v.AsVector3().y, v.AsVector3().z};
            case ValueKind::Quaternion: {
                Quaternion q = v.AsQuaternion();
                return {{"quat", {q.x, q.y, q.z, q.w}}};
            }
            case ValueKind::Color: return {v.AsColor().r, v.AsColor().g, v.AsColor().b, v.AsColor().a};
            case ValueKind::Asset: return AssetTo(v.AsAsset());
            case ValueKind::Object: return RefTo(v.AsObject());
            case ValueKind::Template: return v.AsTemplate() ? Json{{"template", v.AsTemplate().path}} : Json(nullptr);
            default: return nullptr;
        }
    }

    Json WriteValue(const void* v, const ValueType& t) {
        switch (t.kind) {
            case ValueKind::None: return nullptr;
            case ValueKind::Bool: return *static_cast<const bool*>(v);
            case ValueKind::Int: return *static_cast<const int*>(v);
            case ValueKind::Float: return *static_cast<const float*>(v);
            case ValueKind::Double: return *static_cast<const double*>(v);
            case ValueKind::String: return *static_cast<const std::string*>(v);
            case ValueKind::Vector2: {
                auto& x = *static_cast<const Vector2*>(v);
                return {x.x, x.y};
            }
            case ValueKind::Vector3: {
                auto& x = *static_cast<const Vector3*>(v);
                return {x.x, x.y, x.z};
            }
            case ValueKind::Quaternion: {
                auto& q = *static_cast<const Quaternion*>(v);
                return {{"quat", {q.x, q.y, q.z, q.w}}};
            }
            case ValueKind::Color: {
                auto& c = *static_cast<const Color*>(v);
                return {c.r, c.g, c.b, c.a};
            }
            case ValueKind::Enum: {
                int64_t e = t.getEnum(v);
                const TypeInfo* info = R().Find(t.target);
                const std::string* name = info ? info->EnumName(e) : nullptr;
                if (name) return *name;
                problems.push_back("an enumeration value " + std::to_string(e) + " has no name");
                return e;
            }
            case ValueKind::Object: return RefTo(t.getObject(v));
            case ValueKind::Asset: return AssetTo(t.getAsset(v));
            case ValueKind::Template: {
                auto& r = *static_cast<const TemplateRef*>(v);
                return r ? Json{{"template", r.path}} : Json(nullptr);
            }
            case ValueKind::Record: {
                const TypeInfo* info = R().Find(t.target);
                return info ? WriteFields(*info, const_cast<void*>(v)) : Json::object();
            }
            case ValueKind::List: {
                Json a = Json::array();
                void* list = const_cast<void*>(v);
                for (size_t i = 0; i < t.size(v); ++i) a.push_back(WriteValue(t.at(list, i), *t.element));
                return a;
            }
            case ValueKind::Polymorphic: {
                void* p = t.mostDerived(v);
                if (!p) return nullptr;
                const TypeInfo* info = R().Find(*t.dynamicType(v));
                if (!info) {
                    problems.push_back(std::string("an entry of unregistered type ") + t.dynamicType(v)->name() + " is not copied");
                    return nullptr;
                }
                return {{"type", info->fullName()}, {"fields", WriteFields(*info, p)}};
            }
            case ValueKind::Callback: {
                Json a = Json::array();
                const CallbackListBase* list = t.callbacks(const_cast<void*>(v));
                for (const PersistentCall& call : list->persistentCalls()) {
                    Json target;
                    if (call.asset) {
                        target = AssetTo(call.asset);
                    } else {
                        Object* o = Object::Resolve(call.object);
                        if (!o) continue;  // its target is gone; so is the call
                        target = RefTo(o);
                    }
                    Json e = {{"target", target}, {"method", call.method->name}};
                    if (call.argument == CallArgument::Constant) e["arg"] = WriteConstant(call.constant);
                    a.push_back(std::move(e));
                }
                return a;
            }
        }
        return nullptr;
    }

    std::unordered_map<const SceneObject*, std::string> ids_;
};

void LogAll(const std::vector<LoadError>& errors) {
    for (auto& e : errors) Log::Error(e.ToString());
}

}  // namespace

// -------------------------------------------------------------------------------------------------------------

void DataLoader::Install() {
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
    if (!C().assets[key].exists && !C().assets[key].reported) {
        C().assets[key].reported = true;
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
    if (!Exists(key)) found.push_back(LoadError{Display(key), 0, 0, "", "", "", "missing file"});
    bool ok = found.empty() && CheckTemplateKey(key, &found);
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    else LogAll(found);
    return ok;
}

static SceneObject* Finish(Session& s, std::vector<LoadError>& errors, size_t before, int root) {
    if (errors.size() != before || root < 0) {
        for (SceneObject* o : s.Roots()) SceneObject::DestroyImmediate(o);
        return nullptr;
    }
    s.EnableAssets();
    SceneObject* o = s.object(root).object;
    o->name += "(Clone)";
    return o;
}

SceneObject* DataLoader::InstantiateTemplate(const TemplateRef& t, Transform* parent, std::vector<LoadError>& errors) {
    if (!t) {
        errors.push_back(LoadError{"", 0, 0, "", "", "", "Instantiate: the template reference is empty"});
        return nullptr;
    }
    std::string key = ResolveTopLevel(t.path);
    if (!CheckTemplateKey(key, &errors)) {
        if (!Exists(key)) errors.push_back(LoadError{Display(key), 0, 0, "", "", "", "missing file"});
        return nullptr;
    }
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
    scope.externalObjects = &w.externalObjects;
    scope.externalAssets = &w.externalAssets;
    s.ExpandScene(doc, scope);
    s.ReadAllFields();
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
        if (!LoadSceneFile(key, scratch, sceneErrors, false)) {
            errors.push_back(LoadError{display, 0, 0, "", "", field, "scene '" + named + "' does not load (" + sceneErrors.front().ToString() + ")"});
            return;
        }
        for (const auto& need : BuildRequirements()) {
            const TypeInfo* type = R().FindByName(need.type);
            bool found = false;
            scratch.Walk([&](SceneObject& o) {
                if (found || (!need.tag.empty() && o.tag != need.tag)) return;
                // Not woken yet: activeInHierarchy is not set, so the flags up the chain say it.
                for (Transform* t = &o.transform(); t; t = t->parent())
                    if (!t->sceneObject().activeSelf()) return;
                for (const auto& c : o.components())
                    if (type && R().Of(*c) && R().Of(*c)->IsA(*type)) found = true;
            });
            if (!found)
                errors.push_back(LoadError{display, 0, 0, "", "", field,
                                           "scene '" + named + "' has no " + need.what + ": the build lists only playable levels"});
        }
        scratch.Clear();
    }
}

}  // namespace

void DataLoader::SetBuildSceneRequirements(std::vector<BuildSceneRequirement> requirements) {
    BuildRequirements() = std::move(requirements);
}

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
        Parsed p = Parse(key);
        if (!p.ok) errors.push_back(p.error);
        else if (p.root->is_object() && p.root->contains("type") && !p.root->contains("objects")) LoadAssetFile(key, &errors, false);
        else CheckTemplateKey(key, &errors);
    }
    return errors.size() == before;
}

std::vector<std::string> DataLoader::AllDataFiles() {
    std::vector<std::string> files;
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
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> DataLoader::TemplatesWith(const std::string& folder, const TypeInfo& component) {
    std::vector<std::string> found;
    std::vector<std::string> files;
    std::error_code ec;
    std::string root = InAssets(folder);
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string key = Normal(it->path());
        if (it->is_regular_file(ec) && EndsWith(key, ".json") && !EndsWith(key, ".asset.json")) files.push_back(key);
    }
    for (auto& [key, text] : InlineFiles())
        if (StartsWith(key, Normal(fs::path(root)) + "/") && !EndsWith(key, ".asset.json") &&
            std::find(files.begin(), files.end(), key) == files.end())
            files.push_back(key);
    std::sort(files.begin(), files.end());
    for (const std::string& key : files) {
        TemplateEntry& t = TemplateFile(key);
        if (!t.file.ok || !t.file.root->is_object() || !t.file.root->contains("objects")) continue;
        const Json& objects = (*t.file.root)["objects"];
        if (!objects.is_array()) continue;
        bool has = false;
        for (const Json& o : objects) {
            if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) continue;
            for (const Json& c : o["components"]) {
                const TypeInfo* type = c.is_object() && c.contains("type") && c["type"].is_string()
                                           ? R().FindByName(c["type"].get<std::string>())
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
    C().templates.erase(key);
    if (auto it = C().assets.find(key); it != C().assets.end()) {
        if (it->second.asset) C().retired.push_back(it->second.asset);
        C().assets.erase(it);
    }
}

void DataLoader::ResetForTests() {
    InlineFiles().clear();
    for (auto& [k, e] : C().assets)
        if (e.asset) C().retired.push_back(e.asset);
    C().assets.clear();
    C().templates.clear();
}

}  // namespace Engine
