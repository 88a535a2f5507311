/*
 * Keeps the description of each registered type, found by C++ type or by name, and answers
 * questions about a type and its bases. Insert enters a type into the indexes; the TypeInfo
 * queries then recurse through bases_, so inherited members are found without being copied into
 * the derived type. CheckComplete is for the end of registration, when value types that members
 * use should all be present.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace Engine {

bool TypeInfo::IsA(const TypeInfo& other) const {
    if (this == &other) return true;
    return std::any_of(bases_.begin(), bases_.end(), [&](const Base& b) { return b.type->IsA(other); });
}

void* TypeInfo::Upcast(void* self, const TypeInfo& to) const {
    if (this == &to) return self;
    if (!self) return nullptr;
    // Each step goes through the base's own upcast, because with multiple inheritance a base part
    // can lie at another address than the whole object. The result is null when the target is not
    // among the bases.
    for (const Base& b : bases_)
        if (void* p = b.type->Upcast(b.upcast(self), to)) return p;
    return nullptr;
}

void TypeInfo::ForEachSerializedField(FunctionRef<void(const MemberInfo&)> visit) const {
    // Bases come first, so inherited fields are visited before the type's own.
    for (const Base& b : bases_) b.type->ForEachSerializedField(visit);
    for (const auto& m : members_)
        if (m->serialized) visit(*m);
}

const MemberInfo* TypeInfo::FindSerializedField(std::string_view name) const {
    // Own members are searched before the bases, so a field hides an inherited one of the same
    // name.
    for (const auto& m : members_)
        if (m->serialized && m->name == name) return m.get();
    for (const Base& b : bases_)
        if (const MemberInfo* m = b.type->FindSerializedField(name)) return m;
    return nullptr;
}

void TypeInfo::FindMethods(std::string_view name, std::vector<const MemberInfo*>& out) const {
    // Appends to out without clearing it. Overloads are all gathered and inherited ones are not
    // hidden; the type's own come first.
    for (const MemberInfo* m : methods_)
        if (m->name == name) out.push_back(m);
    for (const Base& b : bases_) b.type->FindMethods(name, out);
}

bool TypeInfo::EnumValue(std::string_view name, int64_t& out) const {
    for (auto& [n, v] : enumerators_)
        if (n == name) {
            out = v;
            return true;
        }
    return false;
}

const std::string* TypeInfo::EnumName(int64_t value) const {
    // Where enumerators share a value, the first one listed gives the name.
    for (auto& [n, v] : enumerators_)
        if (v == value) return &n;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry r;
    return r;
}

static std::string Normalized(std::string_view name) {
    std::string s;
    s.reserve(name.size() + 4);
    for (char c : name) {
        // "Game.Enemy" becomes "Game::Enemy". Each dot adds one character, so the reserve above
        // has room for four.
        if (c == '.') s += "::";
        else s += c;
    }
    return s;
}

static std::string ShortName(const std::string& full) {
    size_t colon = full.rfind("::");
    // "Game::Enemy" gives "Enemy"; a name without "::" is returned whole.
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

TypeInfo* TypeRegistry::Insert(std::type_index type, std::string fullName) {
    if (fullName.find('.') != std::string::npos) fullName = Normalized(fullName);
    // Registering a type again adds nothing and returns null, so callers must check the result
    // before filling it in.
    if (auto it = byType_.find(type); it != byType_.end()) {
        assert(it->second->fullName_ == fullName && "a type is registered twice under different names");
        return nullptr;
    }
    auto info = std::make_unique<TypeInfo>();
    info->fullName_ = fullName;
    info->name_ = ShortName(fullName);
    info->cpp_ = type;
    // Taken before the push_back below, so index_ is the type's position in order_.
    info->index_ = static_cast<int>(order_.size());
    TypeInfo* raw = info.get();
    owned_.push_back(std::move(info));
    order_.push_back(raw);
    byType_.emplace(type, raw);
    byName_[raw->fullName_].push_back(raw);
    // Also listed under its short name, unless that equals the full name, which would enter it
    // twice under one key.
    if (raw->name_ != raw->fullName_) byName_[raw->name_].push_back(raw);
    return raw;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindByName(std::string_view name, std::string* why) const {
    // Data mostly names types by their C++ spelling; only a dotted name needs a normalized copy.
    std::string normalized;
    std::string_view key = name;
    // The key is a view into normalized, which is declared outside the if so that it outlives the
    // lookup.
    if (name.find('.') != std::string_view::npos) key = normalized = Normalized(name);
    auto it = byName_.find(key);
    if (it == byName_.end() || it->second.empty()) {
        if (why) *why = "unknown type '" + std::string(name) + "'";
        return nullptr;
    }
    // A full name wins over a class name that happens to be spelled the same.
    for (TypeInfo* t : it->second)
        if (t->fullName_ == key) return t;
    // With A::Item and B::Item registered, "Item" is ambiguous and fails, while "A.Item" finds the
    // first. A type whose full name is Item would already have been returned above.
    if (it->second.size() > 1) {
        if (why) {
            *why = "type name '" + std::string(name) + "' is ambiguous (";
            for (size_t i = 0; i < it->second.size(); ++i) *why += (i ? ", " : "") + it->second[i]->fullName_;
            *why += "); use the full name";
        }
        return nullptr;
    }
    return it->second.front();
}

static void CheckValueType(const TypeRegistry& r, const ValueType& t, const std::string& where,
                           std::vector<std::string>& out) {
    // The types a kind's values are made or checked by are registered; lists and callback lists hold values
    // of other kinds.
    if (KindTargetOf(t.kind) != KindTarget::None && !r.Find(t.target))
        out.push_back(where + ": its type " + std::string(t.target.name()) + " is not registered");
    // Recurses to the innermost element, so a list of lists is checked down to the values it
    // holds.
    if (t.kind == ValueKind::List) CheckValueType(r, *t.element, where, out);
    if (t.kind == ValueKind::Callback && t.eventArgument) CheckValueType(r, *t.eventArgument, where, out);
}

std::vector<std::string> TypeRegistry::CheckComplete() const {
    std::vector<std::string> out;
    // A type may be registered before those its members use, so a run halfway through registration
    // would report types still to come. Problems are gathered in registration order instead of
    // stopping at the first.
    for (const TypeInfo* t : order_) {
        for (auto* list : {&t->fields(), &t->properties(), &t->methods()})
            for (const MemberInfo* m : *list)
                if (m->type) CheckValueType(*this, *m->type, t->fullName() + "." + m->name, out);
    }
    return out;
}

}  // namespace Engine
