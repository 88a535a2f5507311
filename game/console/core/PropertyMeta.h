#pragma once
#include <functional>
#include <string>

#include "engine/core/FunctionRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/ValueType.h"

namespace TarvoGames::TarvoConsole {

// The value type of action entries (a method called with no arguments). Its ValueType has kind None.
struct ParameterlessAction {};
const Engine::ValueType& ActionType();

// One registry entry: a member of targetType, reached through type-erased accessors. A target is an object of
// targetType given as a pointer to that type (TypeInfo::Upcast gets there from a derived object); static
// members ignore it. Values cross the accessors as pointers to propertyType's C++ type.
struct PropertyMeta {
    // The key inside its group: the marker's CustomName when it has one, else the member's own name.
    std::string propertyName;
    // The member's value type; ActionType() for actions.
    const Engine::ValueType* propertyType = nullptr;
    // The type whose members were being scanned when the entry was made; nullptr for entries that code
    // registered without one.
    const Engine::TypeInfo* targetType = nullptr;
    bool isStatic = false;
    // Lets edit write the member in place (slot points to a propertyType; a property hands its getter's value,
    // or a default one without a getter, and sets the result); empty for read-only properties and actions.
    std::function<void(void* target, Engine::FunctionRef<void(void* slot)> edit)> Set;
    // Hands the member's value to visit; empty for write-only properties and actions.
    std::function<void(void* target, Engine::FunctionRef<void(const void* value)> visit)> Get;
    // Calls the action; empty for fields and properties.
    std::function<void(void* target)> Invoke;

    bool IsReadOnly() const { return !Set && Get; }

    // Entries for code that registers members itself (DebugConsole::RegisterDebugProperty).
    template <typename T, typename V>
    static PropertyMeta ForField(std::string name, V T::*member);
    template <typename V>
    static PropertyMeta ForStaticField(std::string name, V* variable);
    // A read-only property of T: getter is a V(T&) or const V&(T&) callable.
    template <typename T, typename V, typename G>
    static PropertyMeta ForGetter(std::string name, G getter);
    template <typename T>
    static PropertyMeta ForAction(std::string name, void (T::*method)());
    static PropertyMeta ForStaticAction(std::string name, std::function<void()> action);

private:
    template <typename T>
    static const Engine::TypeInfo* TargetOf() {
        return Engine::TypeRegistry::Instance().Find<T>();
    }
};

template <typename T, typename V>
PropertyMeta PropertyMeta::ForField(std::string name, V T::*member) {
    PropertyMeta m;
    m.propertyName = std::move(name);
    m.propertyType = &Engine::TypeOf<V>();
    m.targetType = TargetOf<T>();
    m.Get = [member](void* t, Engine::FunctionRef<void(const void*)> visit) { visit(&(static_cast<T*>(t)->*member)); };
    m.Set = [member](void* t, Engine::FunctionRef<void(void*)> edit) { edit(&(static_cast<T*>(t)->*member)); };
    return m;
}

template <typename V>
PropertyMeta PropertyMeta::ForStaticField(std::string name, V* variable) {
    PropertyMeta m;
    m.propertyName = std::move(name);
    m.propertyType = &Engine::TypeOf<V>();
    m.isStatic = true;
    m.Get = [variable](void*, Engine::FunctionRef<void(const void*)> visit) { visit(variable); };
    m.Set = [variable](void*, Engine::FunctionRef<void(void*)> edit) { edit(variable); };
    return m;
}

template <typename T, typename V, typename G>
PropertyMeta PropertyMeta::ForGetter(std::string name, G getter) {
    PropertyMeta m;
    m.propertyName = std::move(name);
    m.propertyType = &Engine::TypeOf<V>();
    m.targetType = TargetOf<T>();
    m.Get = [getter](void* t, Engine::FunctionRef<void(const void*)> visit) {
        // A getter that returns a reference is read in place, without a copy.
        const V& v = getter(*static_cast<T*>(t));
        visit(&v);
    };
    return m;
}

template <typename T>
PropertyMeta PropertyMeta::ForAction(std::string name, void (T::*method)()) {
    PropertyMeta m;
    m.propertyName = std::move(name);
    m.propertyType = &ActionType();
    m.targetType = TargetOf<T>();
    m.Invoke = [method](void* t) { (static_cast<T*>(t)->*method)(); };
    return m;
}

}  // namespace TarvoGames::TarvoConsole

template <>
struct std::hash<TarvoGames::TarvoConsole::PropertyMeta> {
    size_t operator()(const TarvoGames::TarvoConsole::PropertyMeta& m) const noexcept {
        return std::hash<std::string>{}(m.propertyName);
    }
};
