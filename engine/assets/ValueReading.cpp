/*
 * Turns parsed JSON into typed C++ values, guided by registered type descriptions. ReadFields
 * matches each key to a member and passes its value to ReadValue, which picks a reader by the
 * member's kind; records, lists and polymorphic entries lead back into the same functions, and
 * references are resolved through the session or the asset caches. CheckRequired looks at the
 * finished object afterwards. Errors go to the context's sink with the path of the field, and
 * reading carries on past a bad field or entry, so one load can report many errors.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/DataLoaderInternal.h"
#include "engine/core/CallbackList.h"

namespace Engine::Loading {

// Tests the value as a double before anything narrows it: 1e39 is a finite double but lies above
// the largest float, about 3.4e38, so it is refused.
bool FitsFloat(const Json& j) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

// Reports nothing itself, so a caller can try one length after another and word its own error. On
// false, out may be partly written: [1, 2, "x"] read with n = 3 fills the first two places.
bool ReadFloats(const Json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!FitsFloat(j[i])) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Expects an object, as the keys are what it checks. It reports each unknown key instead of
// stopping at the first. The readers below ignore the result and go on: the error in the sink is
// enough.
bool CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const Ctx& c, const char* what) {
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // The first letter rules out most of the allowed keys without a full comparison.
        auto same = [&](const char* a) { return !key.empty() && key[0] == a[0] && key.compare(a) == 0; };
        if (std::none_of(allowed.begin(), allowed.end(), same)) {
            c.Error(std::string("unknown key '") + it.key() + "' in " + what);
            ok = false;
        }
    }
    return ok;
}


// --- references ---

// {"ref": "id"} or {"ref": "id", "component": "Type"}. want: the type the field holds (nullptr: any, the
// object itself unless a component is named). Sets out (nullptr for null); false after an error.
static bool ReadRef(const Json& j, const TypeInfo* want, std::type_index wantCpp, const Ctx& c, Object*& out) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) return c.Bad("{\"ref\": \"id\"}", j);
    CheckKeys(j, {"ref", "component"}, c, "a reference");
    std::string id = j["ref"].get<std::string>();
    // An id such as "@3" picks entry 3 of the scope's external objects. An index past the end
    // leaves out null and still counts as read. The type is not checked on this path; that is left
    // to whoever stores the object.
    if (StartsWith(id, "@") && c.scope->externalObjects) {
        size_t n = std::strtoul(id.c_str() + 1, nullptr, 10);
        if (n < c.scope->externalObjects->size()) out = (*c.scope->externalObjects)[n];
        return true;
    }
    // Without a session there is nothing to look ids up in, so each one that gets here is reported
    // as dangling.
    int index = c.session ? c.session->Lookup(*c.scope, id) : -1;
    if (index < 0) {
        c.Error("dangling reference '" + id + "': no object with that id in " + c.scope->file);
        return false;
    }
    SceneObject* o = c.session->object(index).object;
    const std::string& path = c.session->object(index).path;
    // The type to look for on the object: the field's own type, unless the entry names a
    // component.
    const TypeInfo* named = want;
    if (auto comp = j.find("component"); comp != j.end()) {
        if (!comp->is_string()) return c.Bad("a component type name", *comp);
        std::string why;
        named = types().FindByName(comp->get<std::string>(), &why);
        if (!named) {
            c.Error(why);
            return false;
        }
    } else if (!want || wantCpp == typeid(SceneObject)) {
        // No component is named, and the field takes anything, holds the object itself, or has a
        // type that is not registered. In the last case ReadValue searches the object's components
        // afterwards.
        out = o;
        return true;
    }
    if (named->cppType() == typeid(SceneObject)) {
        out = o;
    } else {
        // The first match in component order wins, and a derived component satisfies a reference
        // to its base.
        for (auto& comp : o->components()) {
            const TypeInfo* ct = types().Of(*comp);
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
    // The search above proved only that the component is of the named type. When that differs from
    // the field's type, the component found must fit the field as well; its actual type is tested,
    // so naming a base still works if the component itself is a fitting type.
    if (want && named != want) {
        const TypeInfo* got = types().Of(*out);
        if (!got || !got->IsA(*want)) {
            c.Error("wrong-typed reference: '" + id + "' names a " + (got ? got->name() : named->name()) + ", not a " +
                    want->name());
            out = nullptr;
            return false;
        }
    }
    return true;
}

static bool ReadAssetRef(const Json& j, const Ctx& c, Asset*& out) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) return c.Bad("{\"asset\": \"path\"}", j);
    CheckKeys(j, {"asset"}, c, "an asset reference");
    std::string path = j["asset"].get<std::string>();
    // External assets follow the same rule as external objects: "@0" is the first, and an index
    // past the end gives null without an error.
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
    // Looked up after the load, so the entry shows the load's outcome.
    AssetEntry& e = loaderCaches().assets[key];
    if (!e.exists) {
        c.Error("missing file '" + path + "'");
        return false;
    }
    // An asset that is still loading is let through although it is not ok yet. It is met when
    // assets refer to each other in a ring, which would otherwise fail on the way round.
    if (!e.ok && !e.loading) {
        c.Error("asset '" + path + "' did not load" +
                (reportedHere ? " (its errors are listed above)" : " (its errors were reported when it was first loaded)"));
        out = nullptr;
        return false;
    }
    // Enabled with what names it, once that has loaded cleanly.
    if (c.session) c.session->NoteAsset(key);
    else loaderCaches().assets[c.scope->key].uses.push_back(key);
    return true;
}

static bool ReadTemplateRef(const Json& j, const Ctx& c, TemplateRef& out) {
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
    // The template is checked now, so its errors surface when the reference is read and not at the
    // first spawn.
    if (!CheckTemplateKey(key, c.sink)) {
        c.Error("template '" + path + "' has errors");
        return false;
    }
    // Stored in the form made from the resolved key, so two spellings that resolve to the same key
    // give equal paths. It is set last: after an error out stays empty.
    out.path = Display(key);
    return true;
}

// --- values ---

static bool ReadCallbacks(const Json& j, const ValueType& t, void* dst, const Ctx& c);

// The simple kinds, one reader each (by the kind's C++ type); false after an error.
static bool ReadJson(const Json& j, bool& out, const Ctx& c) {
    // Only true and false will do; 0 and 1 are refused.
    if (!j.is_boolean()) return c.Bad("a boolean", j);
    out = j.get<bool>();
    return true;
}

static bool ReadJson(const Json& j, int& out, const Ctx& c) {
    // A number written with a fraction is refused even when it is whole, as in 3.0.
    if (!j.is_number_integer()) return c.Bad("an integer", j);
    // Read as unsigned first: 18446744073709551615 must not wrap to -1.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return c.Bad("an integer that fits 32 bits", j);
    int64_t v = j.get<int64_t>();
    // Large positive values were caught above, so this mostly guards the low end: -2147483649 is
    // refused, -2147483648 is kept.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return c.Bad("an integer that fits 32 bits", j);
    out = static_cast<int>(v);
    return true;
}

static bool ReadJson(const Json& j, float& out, const Ctx& c) {
    if (!j.is_number()) return c.Bad("a number", j);
    // A separate message from the one above, since the value is a number and only its size is at
    // fault.
    if (!FitsFloat(j)) return c.Bad("a number within the range of a float", j);
    out = j.get<float>();
    return true;
}

static bool ReadJson(const Json& j, double& out, const Ctx& c) {
    if (!j.is_number() || !std::isfinite(j.get<double>())) return c.Bad("a finite number", j);
    out = j.get<double>();
    return true;
}

static bool ReadJson(const Json& j, std::string& out, const Ctx& c) {
    if (!j.is_string()) return c.Bad("a string", j);
    out = j.get<std::string>();
    return true;
}

// As in the other vector readers, the numbers go through a local array, so out is untouched when
// an entry is bad.
static bool ReadJson(const Json& j, Vector2& out, const Ctx& c) {
    float f[2];
    if (!ReadFloats(j, 2, f)) return c.Bad("[x, y]", j);
    out = {f[0], f[1]};
    return true;
}

static bool ReadJson(const Json& j, Vector3& out, const Ctx& c) {
    float f[3];
    if (!ReadFloats(j, 3, f)) return c.Bad("[x, y, z]", j);
    out = {f[0], f[1], f[2]};
    return true;
}

// Three numbers are Euler angles; four are accepted only inside a "quat" object. A bare array of
// four is refused, so the two forms cannot be confused.
static bool ReadJson(const Json& j, Quaternion& out, const Ctx& c) {
    float f[4];
    if (ReadFloats(j, 3, f)) {
        out = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    if (j.is_object() && j.size() == 1 && j.contains("quat") && ReadFloats(j["quat"], 4, f)) {
        Quaternion q(f[0], f[1], f[2], f[3]);
        // A quaternion near zero length has no direction to normalise. The dot product is the
        // squared length, so the limit is a length of about 1e-6. A value such as [0, 0, 0, 2]
        // passes with 4 and is scaled to [0, 0, 0, 1].
        if (Quaternion::Dot(q, q) < 1e-12f) return c.Bad("a quaternion of non-zero length", j);
        out = q.normalized();
        return true;
    }
    return c.Bad("Euler angles [x, y, z] or {\"quat\": [x, y, z, w]}", j);
}

static bool ReadJson(const Json& j, Color& out, const Ctx& c) {
    float f[4] = {0, 0, 0, 1};
    // Three numbers leave the alpha at the 1 set above. If an array of four has a bad entry, the
    // second try fails on the length, so a half-read colour never gets out.
    if (!ReadFloats(j, 4, f) && !ReadFloats(j, 3, f)) return c.Bad("a colour [r, g, b, a]", j);
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

// Gives template references the same signature as the simple kinds, so ReadValue can reach them by
// overload.
static bool ReadJson(const Json& j, TemplateRef& out, const Ctx& c) { return ReadTemplateRef(j, c, out); }

// dst must point to a live value of the C++ type that t describes; the casts below rely on it.
// False means an error was reported, but dst may already hold part of the value.
bool ReadValue(const Json& j, const ValueType& t, void* dst, const Ctx& c) {
    // VisitKind turns the run-time kind into a tag type, so the choice below is made at compile
    // time and each branch is built only for its own kind.
    return VisitKind(t.kind, [&](auto k) -> bool {
        constexpr ValueKind kind = decltype(k)::kind;
        if constexpr (kind == ValueKind::None) {
            return true;
        } else if constexpr (kind == ValueKind::Enum) {
            const TypeInfo* e = types().Find(t.target);
            if (!e) {
                c.Error("enumeration type not registered");
                return false;
            }
            int64_t v = 0;
            // Enumerators are read by name only, never by number, and the error lists the names
            // that would do.
            if (!j.is_string() || !e->EnumValue(j.get<std::string>(), v)) {
                std::string names;
                for (auto& [n, val] : e->enumerators()) names += (names.empty() ? "" : ", ") + n;
                c.Error("expected a name of " + e->name() + " (" + names + "), got " + Brief(j));
                return false;
            }
            t.setEnum(dst, v);
            return true;
        } else if constexpr (kind == ValueKind::Object) {
            Object* o = nullptr;
            const TypeInfo* want = types().Find(t.target);
            if (!ReadRef(j, want, t.target, c, o)) return false;
            // An unregistered interface: the first component that is one.
            if (!want && o && t.target != typeid(SceneObject) && !j.contains("component"))
                if (auto* so = dynamic_cast<SceneObject*>(o))
                    for (auto& comp : so->components())
                        if (t.setObject(dst, comp.get())) return true;
            // setObject refuses an object of the wrong type. This is also the check for external
            // objects, which ReadRef returns without looking at their type.
            if (!t.setObject(dst, o)) {
                const TypeInfo* got = types().Of(*o);
                c.Error("wrong-typed reference: " + Brief(j) + " is a " + (got ? got->name() : "?") + ", not a " +
                        (types().Find(t.target) ? types().Find(t.target)->name() : std::string(t.target.name())));
                return false;
            }
            return true;
        } else if constexpr (kind == ValueKind::Asset) {
            Asset* a = nullptr;
            if (!ReadAssetRef(j, c, a)) return false;
            // ReadAssetRef knows nothing of the wanted type, so a mismatch shows up here.
            if (!t.setAsset(dst, a)) {
                const TypeInfo* got = types().Of(*a);
                const TypeInfo* want = types().Find(t.target);
                c.Error("wrong-typed reference: " + Brief(j) + " is a " + (got ? got->name() : "?") + ", not a " +
                        (want ? want->name() : std::string(t.target.name())));
                return false;
            }
            return true;
        } else if constexpr (kind == ValueKind::Record) {
            const TypeInfo* r = types().Find(t.target);
            if (!r) {
                c.Error("record type not registered");
                return false;
            }
            if (!j.is_object()) return c.Bad(("an object of " + r->name() + "'s fields").c_str(), j);
            // ReadFields and CheckRequired return nothing, so success is judged by whether the
            // sink has grown. Nested contexts are copies that share the sink, so errors from any
            // depth count.
            size_t before = c.sink->size();
            ReadFields(j, *r, dst, c);
            CheckRequired(*r, dst, c);
            return c.sink->size() == before;
        } else if constexpr (kind == ValueKind::List) {
            if (!j.is_array()) return c.Bad("a list", j);
            // Sized once before any entry is read, so that at(dst, i) has a place for each index
            // and no later growth moves the entries.
            t.resize(dst, j.size());
            bool ok = true;
            // One context for the entries, its field cut back and given each index in turn.
            Ctx ec = c;
            // With a field of "items" the entries report as "items[0]", "items[1]" and so on; the
            // resize cuts the text back to "items" each time.
            const size_t base = ec.field.size();
            for (size_t i = 0; i < j.size(); ++i) {
                ec.field.resize(base);
                ec.field += '[';
                ec.field += std::to_string(i);
                ec.field += ']';
                // ReadValue stands on the right of &=, which does not short-circuit, so entries
                // after a bad one are still read and their errors reported.
                ok &= ReadValue(j[i], *t.element, t.at(dst, i), ec);
            }
            return ok;
        } else if constexpr (kind == ValueKind::Polymorphic) {
            if (j.is_null()) {
                t.reset(dst, nullptr);
                return true;
            }
            const TypeInfo* base = types().Find(t.target);
            if (!base) {
                c.Error("base type not registered");
                return false;
            }
            if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
                return c.Bad("{\"type\": ..., \"fields\": {...}}", j);
            CheckKeys(j, {"type", "fields"}, c, "an entry");
            std::string why;
            const TypeInfo* type = types().FindByName(j["type"].get<std::string>(), &why);
            if (!type) {
                c.Error(why);
                return false;
            }
            if (!type->IsA(*base)) {
                c.Error(type->name() + " is not a " + base->name());
                return false;
            }
            // Must come before Create, since an abstract type has no instances to make.
            if (type->isAbstract()) {
                c.Error(type->fullName() + " cannot be made by data (it is abstract)");
                return false;
            }
            void* p = type->Create();
            // dst gets the new object at once, so an error in its fields cannot leave it without
            // an owner. The pointer stored is the one to the base, which may differ from p; p is
            // kept because the fields are described relative to the object's own type.
            t.reset(dst, type->Upcast(p, *base));
            size_t before = c.sink->size();
            if (auto f = j.find("fields"); f != j.end()) {
                if (f->is_object()) ReadFields(*f, *type, p, c);
                else c.Sub(".fields").Bad("an object of fields", *f);
            }
            // Runs even when "fields" is absent, since an object left at its defaults may still
            // lack a required reference.
            CheckRequired(*type, p, c);
            return c.sink->size() == before;
        } else if constexpr (kind == ValueKind::Callback) {
            return ReadCallbacks(j, t, dst, c);
        } else {
            // The overload of ReadJson is chosen by the kind's C++ type, so a kind that reaches
            // this branch needs a reader for that type.
            return ReadJson(j, *static_cast<typename decltype(k)::Type*>(dst), c);
        }
    });
}

// self must point to an object of exactly the given type, as Upcast starts from there. Fields that
// the data does not name keep the value they have.
void ReadFields(const Json& fields, const TypeInfo& type, void* self, const Ctx& c) {
    // One context for the fields, its field cut back and given each name in turn.
    Ctx fc = c;
    // A dot is added only below another field: at the top the key "delay" reports as "delay",
    // inside "timer" as "timer.delay".
    const size_t base = fc.field.size();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        fc.field.resize(base);
        if (base) fc.field += '.';
        fc.field += it.key();
        const MemberInfo* m = type.FindSerializedField(it.key());
        if (!m) {
            fc.Error(type.name() + " has no field '" + it.key() + "'");
            // One unknown field does not stop the rest from being read.
            continue;
        }
        // A known field that cannot be written is passed over without an error, and its value is
        // not looked at.
        if (!m->canWrite) continue;
        // A member may be declared in a base, so the pointer is moved to that base before the
        // member is used.
        void* owner = type.Upcast(self, *m->owner);
        // The member supplies the storage and ReadValue fills it. The result can be dropped
        // because a failure is already in the sink.
        m->Write(owner, [&](void* v) { ReadValue(it.value(), *m->type, v, fc); });
    }
}

// Looks at the object as it now stands, not at the JSON, so a reference or list entry set by
// default satisfies the rule too. It therefore has to run after ReadFields.
void CheckRequired(const TypeInfo& type, void* self, const Ctx& c) {
    type.ForEachSerializedField([&](const MemberInfo& m) {
        // List lengths are checked when there is no session, or when the session asks for it.
        if (m.minCount > 0 && m.canRead && m.type->kind == ValueKind::List && (!c.session || c.session->countLists)) {
            size_t n = 0;
            m.Read(type.Upcast(self, *m.owner), [&](const void* v) { n = m.type->size(v); });
            if (n < m.minCount)
                c.Sub((c.field.empty() ? "" : ".") + m.name)
                    .Error("'" + m.name + "' needs at least " + std::to_string(m.minCount) + " entries, has " +
                           std::to_string(n));
        }
        if (!m.required || !m.canRead) return;
        // Stays true for kinds that are not references: for a number or a string, required has no
        // effect here.
        bool set = true;
        m.Read(type.Upcast(self, *m.owner), [&](const void* v) {
            VisitKind(m.type->kind, [&](auto k) {
                constexpr ValueKind kind = decltype(k)::kind;
                if constexpr (kind == ValueKind::Object) set = m.type->getObject(v) != nullptr;
                else if constexpr (kind == ValueKind::Asset) set = m.type->getAsset(v) != nullptr;
                else if constexpr (kind == ValueKind::Template) set = static_cast<bool>(*static_cast<const TemplateRef*>(v));
            });
        });
        // The dot is left out at the top level, as in ReadFields.
        if (!set) c.Sub((c.field.empty() ? "" : ".") + m.name).Error("required reference '" + m.name + "' is not set");
    });
}

// A constant argument read as the parameter's kind; false (with errors in c's sink) when it is not one.
static bool ReadConstant(const Json& j, const ValueType& p, DataValue& out, const Ctx& c) {
    return VisitKind(p.kind, [&](auto k) -> bool {
        constexpr ValueKind kind = decltype(k)::kind;
        using T = typename decltype(k)::Type;
        if constexpr (kind == ValueKind::Enum) {
            const TypeInfo* e = types().Find(p.target);
            int64_t v = 0;
            // An unregistered enumeration gets the same message as a wrong name, because no list
            // of names can be given for it.
            if (!e || !j.is_string() || !e->EnumValue(j.get<std::string>(), v)) {
                c.Bad("a name of the enumeration", j);
                return false;
            }
            out = DataValue::OfEnum(v);
            return true;
        } else if constexpr (kind == ValueKind::Object) {
            Object* o = nullptr;
            const TypeInfo* want = types().Find(p.target);
            if (!ReadRef(j, want, p.target, c, o)) return false;
            out = DataValue::OfObject(o);
            return true;
        } else if constexpr (kind == ValueKind::Asset) {
            Asset* a = nullptr;
            if (!ReadAssetRef(j, c, a)) return false;
            const TypeInfo* want = types().Find(p.target);
            const TypeInfo* got = a ? types().Of(*a) : nullptr;
            // The value goes into a plain asset pointer, with no typed field to refuse it, so the
            // type is compared here. A null asset passes, and so does one whose wanted type is not
            // registered.
            if (a && want && (!got || !got->IsA(*want))) {
                c.Error("wrong-typed reference: " + Brief(j) + " is a " + (got ? got->name() : "?") + ", not a " + want->name());
                return false;
            }
            out = DataValue::OfAsset(a);
            return true;
        } else if constexpr (decltype(k)::simple) {
            // Read into a local of the kind's own type by the ordinary reader, so a constant obeys
            // the same limits as a field: an int argument must fit 32 bits here as well.
            T v{};
            if (!ReadValue(j, p, &v, c)) return false;
            out = DataValue::Of<T>(std::move(v));
            return true;
        } else {
            // Reached by the kinds that are neither handled above nor marked simple.
            c.Error(std::string("a constant argument cannot be ") + ValueKindName(p.kind));
            return false;
        }
    });
}

// Lists the type's own methods first and then those of its bases, depth first. A name met again,
// through an overload or a second path to the same base, is listed once.
static std::string MethodNames(const TypeInfo& type) {
    std::vector<std::string> names;
    // A std::function, because the lambda has to call itself by name.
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

static bool ReadCallbacks(const Json& j, const ValueType& t, void* dst, const Ctx& c) {
    CallbackListBase* list = t.callbacks(dst);
    // Cleared before anything is read, so the data replaces the calls set earlier, and null leaves
    // the list without any.
    list->ClearPersistentCalls();
    if (j.is_null()) return true;
    if (!j.is_array()) return c.Bad("a list of calls", j);
    bool ok = true;
    // A bad entry is left out and the others are still added: of three calls with a faulty second
    // one, two are added and the result is false.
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
        // The "asset" key alone decides which kind of target this is; anything else is read as an
        // object reference.
        if (target->is_object() && target->contains("asset")) {
            if (!ReadAssetRef(*target, tc, a)) {
                ok = false;
                continue;
            }
        } else if (!ReadRef(*target, nullptr, typeid(void), tc, o)) {
            ok = false;
            continue;
        }
        // A null reference reads without error, as does an external index past the end, but a call
        // cannot do without a target.
        if (!o && !a) {
            ok = false;
            tc.Error("a call needs a target");
            continue;
        }
        // Just one of the two pointers is set by now, and its actual type decides which methods
        // can be called.
        const TypeInfo* type = o ? types().Of(*o) : types().Of(*a);
        if (!type) {
            ok = false;
            tc.Error("the target's type is not registered");
            continue;
        }
        std::string name = method->get<std::string>();
        // Overloads share a name, so there may be several to choose from.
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
            // Errors from trying an overload are kept apart from the real sink: one that does not
            // fit is no error if a later one does.
            std::vector<LoadError> quiet;
            for (const MemberInfo* m : candidates) {
                // A method without a type here takes no argument, so it cannot accept the
                // constant.
                if (!m->type) {
                    why = "method '" + name + "' takes no argument, but the entry gives one";
                    continue;
                }
                Ctx qc = ec.Sub(".arg");
                qc.sink = &quiet;
                DataValue v;
                if (!ReadConstant(*arg, *m->type, v, qc)) {
                    why = "unfit argument: method '" + name + "' takes " + ValueKindName(m->type->kind) + ", got " + Brief(*arg);
                    // A broken reference explains itself better than the general message about
                    // kinds, so its own text is used.
                    if (!quiet.empty() && quiet.back().message.find("reference") != std::string::npos) why = quiet.back().message;
                    continue;
                }
                // The first overload that can read the constant wins, so the order of the
                // candidates matters.
                chosen = m;
                call.argument = CallArgument::Constant;
                call.constant = std::move(v);
                break;
            }
        } else {
            // The first pass skips overloads that would drop the event's argument, the second
            // takes them. For an event with a float and the overloads Set() and Set(float), the
            // first pass chooses Set(float) whichever comes first. If only Set() fits, the second
            // pass finds it. A lone candidate is taken in the first pass.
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
        // why holds the reason given for the last candidate that did not fit.
        if (!chosen) {
            ok = false;
            mc.Error(why);
            continue;
        }
        // An object is stored by id and an asset by pointer; the one that does not apply stays
        // unset or null.
        if (o) call.object = o->id();
        call.asset = a;
        call.targetType = type;
        call.method = chosen;
        list->AddPersistentCall(std::move(call));
    }
    return ok;
}

}  // namespace Engine::Loading
