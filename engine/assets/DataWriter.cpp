/*
 * Turns a live object tree into the JSON form that the loader stages scenes and templates from.
 * WriteTree gives each object an id and then writes the objects one by one. Their fields go
 * through WriteFields and WriteValue, which call each other for nested records, lists and
 * polymorphic entries. References become ids inside the tree. Targets outside it are collected in
 * externalObjects and externalAssets and written as "@" plus their index, so those lists must stay
 * with the JSON. Unregistered components and entries, and enumeration values without a name, add a
 * line to problems and the writing goes on.
 */
#include <string>

#include "engine/assets/DataLoaderInternal.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"

namespace Engine::Loading {

// The simple kinds, one writer each (by the kind's C++ type), in the form ValueReading reads back.
static Json ToJson(bool v) { return v; }
static Json ToJson(int v) { return v; }
static Json ToJson(float v) { return v; }
static Json ToJson(double v) { return v; }
static Json ToJson(const std::string& v) { return v; }
static Json ToJson(const Vector2& v) { return {v.x, v.y}; }
static Json ToJson(const Vector3& v) { return {v.x, v.y, v.z}; }
// The doubled braces matter: a list of pairs that start with a string becomes an object, here
// {"quat": [x, y, z, w]}, while a list of plain numbers becomes an array.
static Json ToJson(const Quaternion& q) { return {{"quat", {q.x, q.y, q.z, q.w}}}; }
static Json ToJson(const Color& c) { return {c.r, c.g, c.b, c.a}; }
static Json ToJson(const TemplateRef& r) { return r ? Json{{"template", r.path}} : Json(nullptr); }

// Ids are handed out in a pass of their own, because a field of the first object may refer to the
// last one. RefTo would take a target without an id for an external object.
Json Writer::WriteTree(const SceneObject& root) {
    std::vector<const SceneObject*> order;
    root.transform().Walk([&](Transform& t) { order.push_back(&t.sceneObject()); });
    for (size_t i = 0; i < order.size(); ++i) ids_[order[i]] = "o" + std::to_string(i);
    Json objects = Json::array();
    for (const SceneObject* o : order) objects.push_back(WriteObject(*o, o == &root));
    Json doc = Json::object();
    doc["objects"] = std::move(objects);
    return doc;
}

Json Writer::WriteObject(const SceneObject& o, bool isRoot) {
    Json j = Json::object();
    j["id"] = ids_.at(&o);
    j["name"] = o.name;
    // The root's own parent lies outside the tree and has no id, so at() would throw for it. Below
    // the root, each parent was walked too.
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
        // The transform's values are already written above as position, rotation and scale.
        if (dynamic_cast<const Transform*>(c.get())) continue;
        const TypeInfo* type = types().Of(*c);
        if (!type) {
            problems.push_back("object '" + o.name + "': a component of unregistered type " + typeid(*c).name() +
                               " is not copied");
            continue;
        }
        Json cj = Json::object();
        cj["type"] = type->fullName();
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
        // WriteFields takes an untyped pointer, which must point at the object of exactly the type
        // passed with it, not at its Component base.
        cj["fields"] = WriteFields(*type, MostDerived(c.get()));
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    return j;
}

Json Writer::WriteFields(const TypeInfo& type, void* self) {
    Json f = Json::object();
    type.ForEachSerializedField([&](const MemberInfo& m) {
        if (!m.canRead) return;
        // A field may be declared by a base type, so self is moved to that base before the member
        // is read.
        m.Read(type.Upcast(self, *m.owner), [&](const void* v) { f[m.name] = WriteValue(v, *m.type); });
    });
    return f;
}

// A component is found through its object: the object's id plus the component's type name.
// Whatever has no id falls through to the external list.
Json Writer::RefTo(Object* o) {
    if (!o) return nullptr;
    if (auto* so = dynamic_cast<SceneObject*>(o)) {
        if (auto it = ids_.find(so); it != ids_.end()) return {{"ref", it->second}};
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (auto it = ids_.find(&c->sceneObject()); it != ids_.end()) {
            const TypeInfo* type = types().Of(*c);
            Json j = {{"ref", it->second}};
            if (type) j["component"] = type->fullName();
            return j;
        }
    }
    externalObjects.push_back(o);
    // The index is that of the entry just added, so the first external target is "@0". A target
    // met twice is listed twice, under two indexes.
    return {{"ref", "@" + std::to_string(externalObjects.size() - 1)}};
}

Json Writer::AssetTo(Asset* a) {
    if (!a) return nullptr;
    // An asset with a path is named by it; one without can only be passed along as a pointer.
    if (!a->path().empty()) return {{"asset", a->path()}};
    externalAssets.push_back(a);
    return {{"asset", "@" + std::to_string(externalAssets.size() - 1)}};
}

Json Writer::WriteConstant(const DataValue& v) {
    // The declared Json result lets branches return nullptr, a string or a number alike.
    return VisitKind(v.kind(), [&](auto k) -> Json {
        constexpr ValueKind kind = decltype(k)::kind;
        if constexpr (kind == ValueKind::Asset) return AssetTo(v.AsAsset());
        else if constexpr (kind == ValueKind::Object) return RefTo(v.AsObject());
        // An enumeration constant is written as no value: a DataValue does not know its type's names.
        else if constexpr (kind == ValueKind::Enum || !decltype(k)::simple) return nullptr;
        else return ToJson(v.As<typename decltype(k)::Type>());
    });
}

Json Writer::WriteValue(const void* v, const ValueType& t) {
    return VisitKind(t.kind, [&](auto k) -> Json {
        constexpr ValueKind kind = decltype(k)::kind;
        if constexpr (kind == ValueKind::None) {
            return nullptr;
        } else if constexpr (kind == ValueKind::Enum) {
            int64_t e = t.getEnum(v);
            const TypeInfo* info = types().Find(t.target);
            const std::string* name = info ? info->EnumName(e) : nullptr;
            if (name) return *name;
            // The bare number is still written: a nameless 7 gives 7 in the data and a line in
            // problems.
            problems.push_back("an enumeration value " + std::to_string(e) + " has no name");
            return e;
        } else if constexpr (kind == ValueKind::Object) {
            return RefTo(t.getObject(v));
        } else if constexpr (kind == ValueKind::Asset) {
            return AssetTo(t.getAsset(v));
        } else if constexpr (kind == ValueKind::Record) {
            const TypeInfo* info = types().Find(t.target);
            return info ? WriteFields(*info, const_cast<void*>(v)) : Json::object();
        } else if constexpr (kind == ValueKind::List) {
            Json a = Json::array();
            void* list = const_cast<void*>(v);
            // An element that cannot be written still adds a null, so later elements keep their
            // positions.
            for (size_t i = 0; i < t.size(v); ++i) a.push_back(WriteValue(t.at(list, i), *t.element));
            return a;
        } else if constexpr (kind == ValueKind::Polymorphic) {
            void* p = t.mostDerived(v);
            if (!p) return nullptr;
            // The entry's dynamic type is looked up, not the declared one, and its name is stored
            // beside the fields.
            const TypeInfo* info = types().Find(*t.dynamicType(v));
            if (!info) {
                problems.push_back(std::string("an entry of unregistered type ") + t.dynamicType(v)->name() + " is not copied");
                return nullptr;
            }
            return {{"type", info->fullName()}, {"fields", WriteFields(*info, p)}};
        } else if constexpr (kind == ValueKind::Callback) {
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
                // Without a constant argument the key is left out; a constant that has no data
                // form gives a null "arg" instead.
                if (call.argument == CallArgument::Constant) e["arg"] = WriteConstant(call.constant);
                a.push_back(std::move(e));
            }
            return a;
        } else {
            // Only the simple kinds get here, and the cast to the kind's C++ type picks the ToJson
            // overload.
            return ToJson(*static_cast<const typename decltype(k)::Type*>(v));
        }
    });
}

}  // namespace Engine::Loading
