/*
 * Builds the shared type descriptor of actions and the registry entry for a free-standing
 * callable.
 */
#include "game/console/core/PropertyMeta.h"

namespace TarvoGames::TarvoConsole {

const Engine::ValueType& ActionType() {
    // One static object for the whole program: other code recognises actions by comparing this
    // address, so a copy would not match.
    static const Engine::ValueType type = [] {
        Engine::ValueType t;
        t.kind = Engine::ValueKind::None;
        t.cpp = typeid(ParameterlessAction);
        t.target = typeid(ParameterlessAction);
        return t;
    }();
    return type;
}

PropertyMeta PropertyMeta::ForStaticAction(std::string name, std::function<void()> action) {
    PropertyMeta m;
    m.propertyName = std::move(name);
    m.propertyType = &ActionType();
    m.isStatic = true;
    m.Invoke = [action = std::move(action)](void*) { action(); };
    return m;
}

}  // namespace TarvoGames::TarvoConsole
