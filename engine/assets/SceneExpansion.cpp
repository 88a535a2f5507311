/*
 * Turns parsed scene and template JSON into live objects in two passes. Expansion creates objects
 * and components at once, recursing through ExpandList, ExpandObject and ExpandPlacement, but
 * stages component fields as pointers into the JSON. ReadAllFields then reads those values, when
 * ids of objects listed later can be found and overrides have replaced template values. Each
 * expanded file gets its own Scope for its ids, and staged objects are referred to by their index
 * in objects_, with -1 for failure or no parent. Faults are added to errors_ and expansion goes on
 * where it can, so one load can report several.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets/DataLoaderInternal.h"
#include "engine/core/Behaviour.h"

namespace Engine::Loading {

// Scopes are held by pointer so their addresses stay put when scopes_ grows: staged objects,
// fields and placements keep a Scope*.
Scope& Session::NewScope(std::string key) {
    scopes_.push_back(std::make_unique<Scope>());
    Scope& s = *scopes_.back();
    // Must come before the move below, which empties key.
    s.file = Display(key);
    s.key = std::move(key);
    return s;
}

// Expands the entries in order. In a scene, entries without "parent" go under outerParent; in a
// template, the first entry is the root and goes there, and later ones default to that root.
// placing and placingScope are the entry that places this template and its file's scope; they are
// handed to the root alone.
void Session::ExpandList(const Json& list, Scope& scope, int outerParent, bool isTemplate, const Json* placing,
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
        // A provisional path under the default parent, so that errors about "parent" itself can
        // name the object. It is worked out again once the parent is settled.
        ec.objectPath = PathFor(e, parent, i);
        if (auto p = e.find("parent"); p != e.end() && !p->is_null()) {
            if (isRoot) {
                ec.Error("the root of a template has no parent");
            } else if (!p->is_string()) {
                // After a bad "parent" the object is still made, under the default parent, so
                // faults further down are reported too.
                ec.Sub(".parent").Bad("the id of an object listed before it", *p);
            } else if (auto it = scope.ids.find(p->get<std::string>()); it == scope.ids.end()) {
                ec.Sub(".parent").Error("no object with id '" + p->get<std::string>() + "' is listed before it");
            } else {
                parent = it->second;
            }
        }
        ec.objectPath = PathFor(e, parent, i);
        int index = ExpandObject(e, scope, parent, isRoot ? placing : nullptr, placingScope, ec);
        // Set before the next round, where entries without a parent read scope.root.
        if (isRoot) scope.root = index;
        if (isRoot && index < 0) return;  // nothing to hang the rest on
    }
}

void Session::ExpandScene(const Json& root, Scope& scope) {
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

// Expands a template on its own, with no placing entry, and returns the index of its root, or -1
// when it could not be made.
int Session::ExpandTemplate(const std::string& key, const Ctx& c) {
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
    // While the key is on the stack, a placement of the same template further down is refused as a
    // cycle.
    stack_.push_back(key);
    ExpandList(root["objects"], scope, -1, true, nullptr, nullptr);
    stack_.pop_back();
    return scope.root;
}

// The second pass: writes the staged values into the components. Run it after expansion and
// overrides, since it reads only what is staged by then.
void Session::ReadAllFields() {
    // One place for every component's errors, its names changed per component and per field: no copies of the
    // path per field.
    Ctx c{this, nullptr, &errors_, "", "", ""};
    for (size_t i = 0; i < objects_.size(); ++i) {
        for (StagedComponent& sc : objects_[i].components) {
            void* self = MostDerived(sc.component);
            c.scope = sc.scope;
            c.objectPath = objects_[i].path;
            c.component = sc.type->name();
            c.field.clear();
            for (const FieldValue& fv : sc.fields) {
                // Each value is read in the scope of the file that wrote it. An override's value
                // belongs to the placing file, so ids in it are not those of the template.
                c.scope = fv.scope;
                const MemberInfo* m = sc.type->FindSerializedField(fv.name);
                if (!m) {
                    c.field.clear();
                    c.Error("unknown field '" + std::string(fv.name) + "'");
                    continue;
                }
                if (!m->canWrite) continue;
                c.field = fv.name;
                // The field may be declared in a base class whose part of the object lies at
                // another address, so the pointer is converted to the declaring type before
                // writing.
                void* owner = sc.type->Upcast(self, *m->owner);
                m->Write(owner, [&](void* v) { ReadValue(*fv.value, *m->type, v, c); });
            }
            // Back to the component's own scope, as the last field may have come from an override.
            // The check comes after the loop so that it sees the final values.
            c.scope = sc.scope;
            c.field.clear();
            CheckRequired(*sc.type, self, c);
        }
    }
}

// Follows a path of ids through nested placements and returns an index, or -1. For "a/b/c" it
// enters placement a, then b inside it, and looks up c among the ids there.
int Session::Lookup(const Scope& scope, const std::string& id) const {
    const Scope* s = &scope;
    std::string_view rest(id);
    while (true) {
        size_t slash = rest.find('/');
        std::string part(rest.substr(0, slash));
        if (slash == std::string_view::npos) {
            // An empty last part means the scope's root: "" is this template's root, and "a/" the
            // root of placement a.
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

// The top objects of this load, in the order they were staged: those directly under rootParent_,
// or with no parent at all.
std::vector<SceneObject*> Session::Roots() const {
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (o.object && (o.object->transform().parent() == rootParent_ || !o.object->transform().parent()))
            roots.push_back(o.object);
    return roots;
}

void Session::EnableAssets() const {
    for (const std::string& key : assets_) EnableAsset(key);
}

// Makes one object, or a whole template when the entry has "template", and returns its index or
// -1. With placing set, the entry is a template's root: its own data is applied first and the
// placing entry's after it, so the placing entry wins.
int Session::ExpandObject(const Json& e, Scope& scope, int parent, const Json* placing, Scope* placingScope, Ctx c) {
    CheckKeys(e, {"id", "name", "parent", "active", "layer", "tag", "position", "rotation", "scale", "components",
                  "template", "overrides"},
              c, "an object");
    std::string id;
    if (auto it = e.find("id"); it != e.end()) {
        // A slash would clash with Lookup, which splits ids on it.
        if (!it->is_string() || it->get<std::string>().empty() ||
            it->get<std::string>().find('/') != std::string::npos) {
            c.Sub(".id").Bad("a non-empty string without '/'", *it);
        } else {
            id = it->get<std::string>();
            if (scope.ids.count(id) || scope.placements.count(id)) {
                c.Sub(".id").Error("id '" + id + "' is used twice in this file");
                // The first owner keeps the id; this object is still made, but without one.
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
                // Only the last part of the path changes: "Level/Step1" renamed to "Boss" becomes
                // "Level/Boss".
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
    // The placing name is chosen before creation, so that the path stored below, on which the
    // children's paths build, already has it.
    if (placing)
        if (auto n = placing->find("name"); n != placing->end() && n->is_string()) name = n->get<std::string>();
    Transform* parentTransform = parent >= 0 ? &objects_[static_cast<size_t>(parent)].object->transform() : rootParent_;
    SceneObject* o = SceneObject::CreateIn(scene_, name, parentTransform);
    std::string path = parent >= 0 ? objects_[static_cast<size_t>(parent)].path + "/" + name
                                   : (rootParent_ ? PathOf(rootParent_->sceneObject()) + "/" + name : name);
    // The index stays right for the whole load because objects_ only grows here, whereas a
    // reference to an element could dangle after push_back. The object must be staged before
    // ReadComponents, which finds it by this index.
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
    // Registered last, so an entry cannot name itself as parent, and an object that failed leaves
    // no id behind.
    if (!id.empty()) scope.ids[id] = index;
    return index;
}

// Places a template under parent and returns the index of its root, or -1 with the fault recorded.
// The entry's name, attributes and components reach the root through ExpandList, and its overrides
// come last.
int Session::ExpandPlacement(const Json& e, const Json& t, Scope& scope, const std::string& id, int parent, Ctx c) {
    if (!t.is_string()) {
        c.Sub(".template").Bad("a template path", t);
        return -1;
    }
    std::string key, why;
    if (!ResolveNamed(t.get<std::string>(), scope.key, key, why)) {
        c.Sub(".template").Error("template '" + t.get<std::string>() + "': " + why);
        return -1;
    }
    // stack_ holds the templates being expanded; scope.key is tested too because ExpandScene does
    // not put its file there. If A places B and B places A, the chain reads "A -> B -> A". Placing
    // one template twice side by side is allowed, since its key is popped in between.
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
    // A new scope for each placement, so two copies of one template keep their ids apart.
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
    // Entered in both maps: ids makes the root usable as a parent or target, and placements lets a
    // path such as "id/inner" reach inside.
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

// Replaces or adds staged fields on objects inside a placed template; nothing is written to a
// component yet. With nested templates the inner placement's overrides are applied first, so the
// outer ones win.
void Session::ApplyOverrides(const Json& ov, Scope& inner, Scope& placingScope, Ctx c) {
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
            const TypeInfo* type = types().FindByName(ct.key(), &why);
            if (!type) {
                cc.Error(why);
                continue;
            }
            // The first component that is of the named type or derives from it is taken; a second
            // one of the same type cannot be reached this way.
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
                // Fields not named keep the template's value: with delay 1 and loop true staged,
                // an override of delay 3 leaves loop alone. Replacing in place keeps one entry per
                // name. Unknown names are reported later, by ReadAllFields.
                auto existing = std::find_if(comp->fields.begin(), comp->fields.end(),
                                             [&](const FieldValue& v) { return v.name == f.key(); });
                FieldValue value{f.key(), &f.value(), &placingScope};
                if (existing != comp->fields.end()) *existing = value;
                else comp->fields.push_back(value);
            }
        }
    }
}

// A path for error messages, usable before the object exists: the last part is the entry's name,
// else its id, else its place in the list.
std::string Session::PathFor(const Json& e, int parent, size_t i) const {
    std::string name = "objects[" + std::to_string(i) + "]";
    if (auto n = e.find("name"); n != e.end() && n->is_string()) name = n->get<std::string>();
    else if (auto id = e.find("id"); id != e.end() && id->is_string()) name = id->get<std::string>();
    if (parent >= 0) return objects_[static_cast<size_t>(parent)].path + "/" + name;
    return rootParent_ ? PathOf(rootParent_->sceneObject()) + "/" + name : name;
}

std::string Session::PathOf(const SceneObject& o) {
    std::string p = o.name;
    for (Transform* t = o.transform().parent(); t; t = t->parent()) p = t->sceneObject().name + "/" + p;
    return p;
}

// Applies the plain attributes straight away. A missing key leaves the object as it is, which lets
// a placing entry change just what it names on a second call.
void Session::ReadAttributes(const Json& e, SceneObject& o, const Ctx& c) {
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
        // The range is tested in 64 bits before narrowing to int, so a huge number cannot wrap
        // into a valid layer. 31 is taken, 32 refused.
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

// Creates the listed components and stages their fields. It adds to what the object already has,
// so a placing entry's components follow the template's own.
void Session::ReadComponents(const Json& e, int index, Scope& scope, const Ctx& c) {
    auto it = e.find("components");
    if (it == e.end()) return;
    if (!it->is_array()) {
        c.Sub("components").Bad("a list of components", *it);
        return;
    }
    // One context for the components, its names set again for each.
    Ctx cc = c;
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& ce = (*it)[i];
        // Undoes the type name set by the previous round; until the type is known, errors name the
        // place in the list.
        cc.component = c.component;
        cc.field = c.field;
        cc.field += "components[";
        cc.field += std::to_string(i);
        cc.field += ']';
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
        const TypeInfo* type = types().FindByName(t->get_ref<const std::string&>(), &why);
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
        // Tested before Create, since an abstract type cannot be made.
        if (type->isAbstract() || type->cppType() == typeid(Transform)) {
            cc.Error(type->cppType() == typeid(Transform)
                         ? "the Transform is set by position, rotation and scale"
                         : type->fullName() + " cannot be made by data (it is abstract)");
            continue;
        }
        Component* comp = type->AsComponent(type->Create());
        StagedObject& so = objects_[static_cast<size_t>(index)];
        // The object owns the component from here on; comp is kept as a plain pointer for staging.
        so.object->AddComponent(std::unique_ptr<Component>(comp));
        if (auto en = ce.find("enabled"); en != ce.end()) {
            // Only behaviours have an enabled state; on other components a valid "enabled" has no
            // effect.
            if (!en->is_boolean()) cc.Sub("enabled").Bad("a boolean", *en);
            else if (auto* b = dynamic_cast<Behaviour*>(comp)) b->SetEnabled(en->get<bool>());
        }
        StagedComponent sc{type, comp, &scope, {}};
        if (auto f = ce.find("fields"); f != ce.end()) {
            if (!f->is_object()) {
                cc.Sub("fields").Bad("an object of fields", *f);
            } else {
                sc.fields.reserve(f->size());
                // Holds a pointer to the JSON value, not a copy, so the parsed file must stay
                // alive and unchanged until ReadAllFields has run.
                for (auto fi = f->begin(); fi != f->end(); ++fi) sc.fields.push_back(FieldValue{fi.key(), &fi.value(), &scope});
            }
        }
        so.components.push_back(std::move(sc));
    }
}

}  // namespace Engine::Loading
