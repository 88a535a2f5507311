#include "game/console/core/ReflectionCore.h"

#include <array>

#include "engine/core/Log.h"
#include "game/console/core/DebugConsole.h"
#include "game/console/core/DebuggableActionAttribute.h"
#include "game/console/core/DebuggableFieldAttribute.h"

namespace TarvoGames::TarvoConsole {

using Engine::MemberInfo;
using Engine::MemberKind;
using Engine::TypeInfo;

namespace {

// Namespaces of the engine and of the language's libraries: their types carry no markers of ours.
constexpr std::array<std::string_view, 5> PlatformPrefixes = {"Engine::", "Engine.", "std::", "__gnu", "__cxx"};

const std::vector<const MemberInfo*>& MembersOf(const TypeInfo& type, MemberKind kind) {
    switch (kind) {
        case MemberKind::Field: return type.fields();
        case MemberKind::Property: return type.properties();
        case MemberKind::Method: break;
    }
    return type.methods();
}

// The members of one kind that the scan sees on type: its own first, then each base's (depth first, in the
// order the bases were registered), static ones only when declared on type itself.
void CollectMembers(const TypeInfo& type, MemberKind kind, bool inherited, std::vector<const MemberInfo*>& out) {
    for (const MemberInfo* m : MembersOf(type, kind)) {
        if (!m->isPublic) continue;
        if (inherited && m->isStatic) continue;
        out.push_back(m);
    }
    for (const TypeInfo::Base& b : type.bases()) CollectMembers(*b.type, kind, true, out);
}

std::string KeyOf(const Engine::DebugMarker& marker, const MemberInfo& member) {
    return marker.customName.empty() ? member.name : marker.customName;
}

// The member seen from an object of the scanned type.
void* AsOwner(const TypeInfo& scanned, const MemberInfo& member, void* target) {
    if (!target || member.isStatic || member.owner == &scanned) return target;
    return scanned.Upcast(target, *member.owner);
}

PropertyMeta ValueMeta(const TypeInfo& scanned, const MemberInfo& member, const Engine::DebugMarker& marker) {
    PropertyMeta meta;
    meta.propertyName = KeyOf(marker, member);
    meta.propertyType = member.type;
    meta.targetType = &scanned;
    // A property's staticness is its getter's; one without a getter counts as an instance member.
    meta.isStatic = member.isStatic && (member.kind == MemberKind::Field || member.canRead);
    const MemberInfo* m = &member;
    const TypeInfo* t = &scanned;
    if (member.canRead)
        meta.Get = [m, t](void* target, Engine::FunctionRef<void(const void*)> visit) {
            m->Read(AsOwner(*t, *m, target), visit);
        };
    if (member.canWrite)
        meta.Set = [m, t](void* target, Engine::FunctionRef<void(void*)> edit) {
            m->Write(AsOwner(*t, *m, target), edit);
        };
    return meta;
}

PropertyMeta ActionMeta(const TypeInfo& scanned, const MemberInfo& method, const Engine::DebugMarker& marker) {
    PropertyMeta meta;
    meta.propertyName = KeyOf(marker, method);
    meta.propertyType = &ActionType();
    meta.targetType = &scanned;
    meta.isStatic = method.isStatic;
    const MemberInfo* m = &method;
    const TypeInfo* t = &scanned;
    meta.Invoke = [m, t](void* target) {
        if (m->type) {
            // Actions take no arguments; this one cannot be called from the console.
            Engine::Log::Error("debug action \"" + m->name + "\" of " + t->fullName() +
                               " takes a parameter and cannot be invoked");
            return;
        }
        m->Call(AsOwner(*t, *m, target), nullptr);
    };
    return meta;
}

}  // namespace

void ReflectionCore::AddDebuggableItem(const DebuggableAttribute& marker, const PropertyMeta& meta) {
    if (marker.Groups.empty()) {
        DebugConsole::RegisterDebugProperty("", meta);
        return;
    }
    for (const std::string& group : marker.Groups) DebugConsole::RegisterDebugProperty(group, meta);
}

bool ReflectionCore::IsPlatformType(std::string_view fullName) {
    for (std::string_view p : PlatformPrefixes)
        if (fullName.substr(0, p.size()) == p) return true;
    return false;
}

void ReflectionCore::ScanType(const TypeInfo& type) {
    std::vector<const MemberInfo*> members;
    for (MemberKind kind : {MemberKind::Field, MemberKind::Property, MemberKind::Method}) {
        members.clear();
        CollectMembers(type, kind, false, members);
        for (const MemberInfo* m : members) {
            for (const Engine::DebugMarker& marker : m->debugMarkers) {
                if (kind == MemberKind::Method)
                    AddDebuggableItem(DebuggableActionAttribute(marker), ActionMeta(type, *m, marker));
                else
                    AddDebuggableItem(DebuggableFieldAttribute(marker), ValueMeta(type, *m, marker));
            }
        }
    }
}

void ReflectionCore::LoadDebuggableData() {
    // The registry may grow while entries are registered (a listener that registers types); walk by index.
    const std::vector<const TypeInfo*>& types = Engine::TypeRegistry::Instance().types();
    for (size_t i = 0; i < types.size(); ++i) {
        const TypeInfo* type = types[i];
        if (IsPlatformType(type->fullName())) continue;
        ScanType(*type);
    }
}

}  // namespace TarvoGames::TarvoConsole
