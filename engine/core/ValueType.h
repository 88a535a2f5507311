#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/DataValue.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"

namespace Engine {

class CallbackListBase;

// What the loader, the cloner and the console know about a C++ value type: its kind, and type-erased
// operations on a value of it. One ValueType exists per C++ type (TypeOf<V>()); it lives for the process.
// "value" below is a pointer to a V.
struct ValueType {
    ValueKind kind = ValueKind::None;
    std::type_index cpp = typeid(void);
    // Enum, Record, Polymorphic: that type (its TypeInfo is looked up in the registry);
    // Object: T of Ref<T> or T*; Asset: T of T*; otherwise the same as cpp.
    std::type_index target = typeid(void);

    // Object
    Object* (*getObject)(const void* value) = nullptr;
    bool (*setObject)(void* value, Object* object) = nullptr;  // false when object is not a T (it stays unset)
    // Asset
    Asset* (*getAsset)(const void* value) = nullptr;
    bool (*setAsset)(void* value, Asset* asset) = nullptr;  // false when asset is not a T
    // Enum
    int64_t (*getEnum)(const void* value) = nullptr;
    void (*setEnum)(void* value, int64_t v) = nullptr;
    // List
    const ValueType* element = nullptr;
    size_t (*size)(const void* value) = nullptr;
    void (*resize)(void* value, size_t n) = nullptr;
    void* (*at)(void* value, size_t i) = nullptr;
    // Polymorphic: the entry as its most-derived object and that object's dynamic type (nullptr when empty);
    // reset takes ownership of an object given as a pointer to Base (nullptr empties it).
    void* (*mostDerived)(const void* value) = nullptr;
    const std::type_info* (*dynamicType)(const void* value) = nullptr;
    void (*reset)(void* value, void* basePointer) = nullptr;
    // Callback
    CallbackListBase* (*callbacks)(void* value) = nullptr;
    // The type of the one argument a callback list passes (nullptr when it passes none), and how many.
    const ValueType* eventArgument = nullptr;
    int eventArgumentCount = 0;
};

namespace Detail {
template <typename V>
ValueType Basic(ValueKind kind) {
    ValueType t;
    t.kind = kind;
    t.cpp = typeid(V);
    t.target = typeid(V);
    return t;
}
template <typename V>
struct Identity {
    using Canonical = V;
    static const V& From(const Canonical& c) { return c; }
    static const V& To(const V& v) { return v; }
};
// A type derived from a CallbackList (defined in CallbackList.h).
template <typename V>
ValueType CallbackType();
}  // namespace Detail

// ValueTraits<V>::Make() describes V. Canonical is the storage a method parameter of type V is handed in
// (DataValue::Canonical), From turns that storage into V and To turns a V into it.
//
// Any class without a specialisation below is a nested record; it must be registered with
// TypeRegistry::AddRecord (TypeRegistry::CheckComplete finds those that are not). Methods may take records
// by const reference (a callback list passing one).
template <typename V, typename = void>
struct ValueTraits : Detail::Identity<V> {
    static_assert(std::is_class_v<V>, "not a value type the registry knows: use bool, int, float, double, "
                                      "std::string, a math type, a registered enum, Ref<T>, an asset T*, "
                                      "TemplateRef, a record, std::vector, std::unique_ptr or CallbackList");
    static_assert(!std::is_polymorphic_v<V>, "a record is a plain struct; polymorphic entries are std::unique_ptr");
    // A class derived from CallbackList<Args...> (a named list type) is a callback list, not a record.
    static ValueType Make() {
        if constexpr (std::is_base_of_v<CallbackListBase, V>) return Detail::CallbackType<V>();
        else return Detail::Basic<V>(ValueKind::Record);
    }
};

template <typename V>
const ValueType& TypeOf() {
    static const ValueType type = ValueTraits<std::decay_t<V>>::Make();
    return type;
}

#define ENGINE_SIMPLE_VALUE(Type, Kind)                                          \
    template <>                                                                  \
    struct ValueTraits<Type> : Detail::Identity<Type> {                          \
        static ValueType Make() { return Detail::Basic<Type>(ValueKind::Kind); } \
    };
ENGINE_SIMPLE_VALUE(bool, Bool)
ENGINE_SIMPLE_VALUE(int, Int)
ENGINE_SIMPLE_VALUE(float, Float)
ENGINE_SIMPLE_VALUE(double, Double)
ENGINE_SIMPLE_VALUE(std::string, String)
ENGINE_SIMPLE_VALUE(Vector2, Vector2)
ENGINE_SIMPLE_VALUE(Vector3, Vector3)
ENGINE_SIMPLE_VALUE(Quaternion, Quaternion)
ENGINE_SIMPLE_VALUE(Color, Color)
ENGINE_SIMPLE_VALUE(TemplateRef, Template)
#undef ENGINE_SIMPLE_VALUE

// Registered enumerations, by name in data.
template <typename E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Canonical = int64_t;
    static E From(int64_t v) { return static_cast<E>(v); }
    static int64_t To(E e) { return static_cast<int64_t>(e); }
    static ValueType Make() {
        ValueType t = Detail::Basic<E>(ValueKind::Enum);
        t.getEnum = [](const void* v) { return static_cast<int64_t>(*static_cast<const E*>(v)); };
        t.setEnum = [](void* v, int64_t e) { *static_cast<E*>(v) = static_cast<E>(e); };
        return t;
    }
};

namespace Detail {
template <typename T>
Object* AsObject(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) return const_cast<std::remove_const_t<T>*>(p);
    else return p ? dynamic_cast<Object*>(const_cast<std::remove_const_t<T>*>(p)) : nullptr;
}
}  // namespace Detail

// A weak handle to a scene object or component (fields: {"ref": "id"} / {"ref": "id", "component": "T"}).
template <typename T>
struct ValueTraits<Ref<T>> {
    using Canonical = Object*;
    static Ref<T> From(Object* o) { return Ref<T>(o ? dynamic_cast<T*>(o) : nullptr); }
    static Object* To(const Ref<T>& r) { return Detail::AsObject(r.get()); }
    static ValueType Make() {
        ValueType t = Detail::Basic<Ref<T>>(ValueKind::Object);
        t.target = typeid(T);
        t.getObject = [](const void* v) { return To(*static_cast<const Ref<T>*>(v)); };
        t.setObject = [](void* v, Object* o) {
            T* p = o ? dynamic_cast<T*>(o) : nullptr;
            *static_cast<Ref<T>*>(v) = Ref<T>(p);
            return p != nullptr || o == nullptr;
        };
        return t;
    }
};

// T*: a shared asset when T derives from Asset ({"asset": "data/X.asset.json"}); otherwise a scene object,
// component or interface, which only method parameters and callback arguments may be (fields keep a Ref).
template <typename T>
struct ValueTraits<T*> {
    using Pointee = std::remove_const_t<T>;
    static constexpr bool isAsset = std::is_base_of_v<Asset, Pointee>;
    using Canonical = std::conditional_t<isAsset, Asset*, Object*>;
    static T* From(Canonical c) { return c ? dynamic_cast<T*>(c) : nullptr; }
    static Canonical To(T* p) {
        if constexpr (isAsset) return const_cast<Pointee*>(p);
        else return Detail::AsObject(p);
    }
    static ValueType Make() {
        ValueType t = Detail::Basic<T*>(isAsset ? ValueKind::Asset : ValueKind::Object);
        t.target = typeid(Pointee);
        if constexpr (isAsset) {
            t.getAsset = [](const void* v) { return static_cast<Asset*>(To(*static_cast<T* const*>(v))); };
            t.setAsset = [](void* v, Asset* a) {
                T* p = a ? dynamic_cast<T*>(a) : nullptr;
                *static_cast<T**>(v) = p;
                return p != nullptr || a == nullptr;
            };
        } else {
            t.getObject = [](const void* v) { return To(*static_cast<T* const*>(v)); };
            t.setObject = [](void* v, Object* o) {
                T* p = o ? dynamic_cast<T*>(o) : nullptr;
                *static_cast<T**>(v) = p;
                return p != nullptr || o == nullptr;
            };
        }
        return t;
    }
};

template <typename E>
struct ValueTraits<std::vector<E>> {
    static ValueType Make() {
        ValueType t = Detail::Basic<std::vector<E>>(ValueKind::List);
        t.element = &TypeOf<E>();
        t.target = typeid(E);
        t.size = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
        t.resize = [](void* v, size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
        t.at = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; };
        return t;
    }
};

// An owned entry of a registered polymorphic base: {"type": "Concrete", "fields": {...}}.
template <typename B>
struct ValueTraits<std::unique_ptr<B>> {
    static_assert(std::is_polymorphic_v<B>, "a std::unique_ptr field needs a polymorphic base");
    static ValueType Make() {
        ValueType t = Detail::Basic<std::unique_ptr<B>>(ValueKind::Polymorphic);
        t.target = typeid(B);
        t.mostDerived = [](const void* v) -> void* {
            B* p = static_cast<const std::unique_ptr<B>*>(v)->get();
            return p ? dynamic_cast<void*>(p) : nullptr;
        };
        t.dynamicType = [](const void* v) -> const std::type_info* {
            B* p = static_cast<const std::unique_ptr<B>*>(v)->get();
            return p ? &typeid(*p) : nullptr;
        };
        t.reset = [](void* v, void* base) { static_cast<std::unique_ptr<B>*>(v)->reset(static_cast<B*>(base)); };
        return t;
    }
};

}  // namespace Engine
