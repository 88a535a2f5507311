/*
 * Keeps the registry of debuggable members and guards access to them. Registration stores an entry
 * and then announces the change; the typed Get and Set templates in the header reach members
 * through Usable, while Invoke makes its own checks. All lookups end in Find on the one shared
 * registry.
 */
#include "game/console/core/DebugConsole.h"

namespace TarvoGames::TarvoConsole {

namespace {

DebugGroups& Registry() {
    static DebugGroups groups;
    return groups;
}

}  // namespace

void DebugConsole::RegisterDebugProperty(const std::string& group, const PropertyMeta& meta) {
    // Stored before the event is raised, so listeners that look the entry up already find the new
    // one.
    Registry().GetOrAdd(group).Put(meta.propertyName, meta);
    ConsoleEvent& changed = OnDebugItemChanged();
    if (changed.HasListeners()) changed.Raise();
}

void DebugConsole::Invoke(const std::string& group, const std::string& property, void* target) {
    // Usable does not fit here, since an invocation has no value type to compare; the target rule
    // is repeated instead.
    const PropertyMeta* m = Find(group, property);
    if (!m || !m->Invoke) return;
    if (!target && !m->isStatic) return;
    m->Invoke(target);
}

const Engine::TypeInfo* DebugConsole::GetTargetType(const std::string& group, const std::string& property) {
    const PropertyMeta* m = Find(group, property);
    return m ? m->targetType : nullptr;
}

// Points at the registry's own entry, not a copy, so do not hold the result across Clear.
const PropertyMeta* DebugConsole::Find(const std::string& group, const std::string& property) {
    const DebugGroup* g = Registry().Find(group);
    return g ? g->Find(property) : nullptr;
}

const DebugGroups& DebugConsole::Groups() { return Registry(); }

ConsoleEvent& DebugConsole::OnDebugItemChanged() {
    static ConsoleEvent event;
    return event;
}

void DebugConsole::Clear() { Registry().Clear(); }

// Types must match exactly, with no conversion: asking for a float from an int entry yields
// nullptr, and Get then returns 0.
const PropertyMeta* DebugConsole::Usable(const std::string& group, const std::string& property, void* target,
                                         const std::type_info& valueType) {
    const PropertyMeta* m = Find(group, property);
    if (!m) return nullptr;
    if (!target && !m->isStatic) return nullptr;
    // Callers pass the entry's own kind; any other would reinterpret the value.
    if (!m->propertyType || m->propertyType->cpp != valueType) return nullptr;
    return m;
}

}  // namespace TarvoGames::TarvoConsole
