#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/console/core/ConsoleEvent.h"
#include "game/console/core/InsertionOrderedMap.h"
#include "game/console/core/JoystickData.h"
#include "game/console/core/PropertyMeta.h"
#include "game/console/core/ZoomSliderData.h"

namespace TarvoGames::TarvoConsole {

// Group name -> (key -> entry), both levels in first-insertion order.
using DebugGroup = InsertionOrderedMap<PropertyMeta>;
using DebugGroups = InsertionOrderedMap<DebugGroup>;

// The console's registry of debuggable members: one per process, created empty on first use, never cleared by
// the game; main thread only (OnDebugItemChanged excepted). Lookups of absent groups or entries, a missing
// accessor, a missing target for an instance member or a value of another type than the entry's yield the
// default value of the kind (Get) or nothing (Set, Invoke), silently. target is an object of the entry's
// targetType (see PropertyMeta), nullptr for none.
class DebugConsole {
public:
    // Stores meta under (group, meta.propertyName), replacing an entry of that key where it stands, then
    // raises OnDebugItemChanged (once per call, also for a replacement).
    static void RegisterDebugProperty(const std::string& group, const PropertyMeta& meta);

    // What Get yields when a guard fails: zero, false, empty, and a colour of all four components 0.
    template <typename T>
    static T DefaultValue() {
        if constexpr (std::is_same_v<T, Engine::Color>) return Engine::Color::clear();
        else return T{};
    }

    template <typename T>
    static T Get(const std::string& group, const std::string& property, void* target) {
        T value = DefaultValue<T>();
        TryGet(group, property, target, value);
        return value;
    }
    // Reads the member into out (assigning, so a string keeps its storage) and returns true; false, with out
    // untouched, when a guard fails.
    template <typename T>
    static bool TryGet(const std::string& group, const std::string& property, void* target, T& out) {
        const PropertyMeta* m = Usable(group, property, target, typeid(T));
        if (!m || !m->Get) return false;
        m->Get(target, [&](const void* v) { out = *static_cast<const T*>(v); });
        return true;
    }
    template <typename T>
    static void Set(const std::string& group, const std::string& property, const T& newValue, void* target) {
        const PropertyMeta* m = Usable(group, property, target, typeid(T));
        if (m && m->Set) m->Set(target, [&](void* slot) { *static_cast<T*>(slot) = newValue; });
    }
    static void Invoke(const std::string& group, const std::string& property, void* target);

    // nullptr when the group or the entry does not exist (or the entry was registered without one).
    static const Engine::TypeInfo* GetTargetType(const std::string& group, const std::string& property);
    // The entry, or nullptr.
    static const PropertyMeta* Find(const std::string& group, const std::string& property);
    static const DebugGroups& Groups();

    // Raised after every registration. Listeners may subscribe and leave from any thread.
    static ConsoleEvent& OnDebugItemChanged();

    // Empties the registry (test fixtures; the game never does).
    static void Clear();

private:
    // The entry when the group and entry exist, the value type matches and a target is given or not needed.
    static const PropertyMeta* Usable(const std::string& group, const std::string& property, void* target,
                                      const std::type_info& valueType);
};

}  // namespace TarvoGames::TarvoConsole
