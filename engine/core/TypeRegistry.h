#pragma once
#include <cassert>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/FunctionRef.h"
#include "engine/core/ValueType.h"

namespace Engine {

class Component;
class TypeInfo;

// Types register explicitly, one function per module, called in a fixed order at start-up (engine, then
// console, then game), so the registry's type order is the same on every run:
//
//   void PhysicsModule::RegisterTypes(TypeRegistry& r) {
//       r.Add<RigidBody, Component>("Engine::RigidBody")
//           .Field("mass", &RigidBody::mass)                                          // set by data
//           .Field("isKinematic", &RigidBody::isKinematic, &RigidBody::SetKinematic)  // through getter / setter
//           .Method("WakeUp", &RigidBody::WakeUp);                                    // callable from data
//       r.AddEnum<ForceMode>("Engine::ForceMode", {{"Force", ForceMode::Force}, ...});
//   }
//
// Records (plain structs held by value) use AddRecord; polymorphic entries register their base, often
// .Abstract(), and each concrete type with that base. A type registered again is ignored, so a module's
// RegisterTypes may run more than once (tests do).
//
// Loading makes objects with their default constructor and then sets their fields, and validation makes
// objects it throws away: constructors of registered types must have no side effects. Wake-up work belongs in
// Awake / OnEnable (components) or OnLoaded (assets).

// A debuggable marker on a member: DebuggableField on fields and properties (repeatable), DebuggableAction on
// methods. An empty group list means the group "".
struct DebugMarker {
    std::vector<std::string> groups;
    std::string customName;
};

enum class MemberKind { Field, Property, Method };

// A field, property or method of a registered type. self is always an object of owner's type, given as a
// pointer to it (TypeInfo::Upcast gets there from a derived object); static members ignore it.
struct MemberInfo {
    std::string name;
    MemberKind kind = MemberKind::Field;
    const TypeInfo* owner = nullptr;
    // Fields and properties: the value's type. Methods: the one parameter's type, nullptr for none.
    const ValueType* type = nullptr;
    bool serialized = false;  // data sets it (Field); run-time fields and properties are not in data
    bool isStatic = false;
    bool isPublic = true;
    bool required = false;  // a reference that data must set
    size_t minCount = 0;    // a list that data must fill with at least this many entries
    bool canRead = false, canWrite = false;
    std::vector<DebugMarker> debugMarkers;

    // Hands the value to visit (a getter's result, for properties).
    void Read(void* self, FunctionRef<void(const void* value)> visit) const { read(self, visit); }
    // Lets edit change the value in place; a property reads it through its getter (or starts from a default
    // value when it has none) and writes it back through its setter.
    void Write(void* self, FunctionRef<void(void* value)> edit) const { write(self, edit); }
    template <typename V>
    bool Get(void* self, V& out) const {
        if (!canRead || type->cpp != typeid(V)) return false;
        Read(self, [&](const void* v) { out = *static_cast<const V*>(v); });
        return true;
    }
    template <typename V>
    bool Set(void* self, const V& value) const {
        if (!canWrite || type->cpp != typeid(V)) return false;
        Write(self, [&](void* v) { *static_cast<V*>(v) = value; });
        return true;
    }
    // Methods: the argument in its canonical storage (ValueTraits::Canonical), nullptr for none.
    void Call(void* self, const void* canonicalArgument) const { call(self, canonicalArgument); }

    std::function<void(void*, FunctionRef<void(const void*)>)> read;
    std::function<void(void*, FunctionRef<void(void*)>)> write;
    std::function<void(void*, const void*)> call;
};

// Everything the registry knows about one type. Lives for the process.
class TypeInfo {
public:
    struct Base {
        const TypeInfo* type;
        void* (*upcast)(void* self);
    };

    const std::string& fullName() const { return fullName_; }  // "Engine::RigidBody"
    const std::string& name() const { return name_; }          // "RigidBody"
    std::type_index cppType() const { return cpp_; }
    int index() const { return index_; }  // registration order
    bool isAbstract() const { return abstract_; }
    bool isComponent() const { return component_; }
    bool isAsset() const { return asset_; }
    bool isObject() const { return object_; }  // scene objects and components
    bool isRecord() const { return record_; }
    bool isEnum() const { return enum_; }

    const std::vector<Base>& bases() const { return bases_; }
    bool IsA(const TypeInfo& other) const;
    // self (an object of this type) as an object of the ancestor type to, or nullptr when to is not one.
    void* Upcast(void* self, const TypeInfo& to) const;

    // Own members, in registration order.
    const std::vector<const MemberInfo*>& fields() const { return fields_; }
    const std::vector<const MemberInfo*>& properties() const { return properties_; }
    const std::vector<const MemberInfo*>& methods() const { return methods_; }
    // Serialised fields of this type and its bases, bases first, each with the type that owns it.
    void ForEachSerializedField(FunctionRef<void(const MemberInfo&)> visit) const;
    // A serialised field by name, here or in a base.
    const MemberInfo* FindSerializedField(std::string_view name) const;
    // Methods of this name, here first, then in the bases.
    void FindMethods(std::string_view name, std::vector<const MemberInfo*>& out) const;

    // A new default-made object as a pointer to this type, or nullptr for an abstract type.
    void* Create() const { return create_ ? create_() : nullptr; }
    void Destroy(void* self) const { destroy_(self); }
    Component* AsComponent(void* self) const { return asComponent_ ? asComponent_(self) : nullptr; }
    Asset* AsAsset(void* self) const { return asAsset_ ? asAsset_(self) : nullptr; }
    Object* AsObject(void* self) const { return asObject_ ? asObject_(self) : nullptr; }

    // Enumerations: names and values in registration order.
    const std::vector<std::pair<std::string, int64_t>>& enumerators() const { return enumerators_; }
    bool EnumValue(std::string_view name, int64_t& out) const;
    const std::string* EnumName(int64_t value) const;

private:
    template <typename T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    std::string fullName_, name_;
    std::type_index cpp_ = typeid(void);
    int index_ = 0;
    bool abstract_ = false, component_ = false, asset_ = false, object_ = false, record_ = false, enum_ = false;
    std::vector<Base> bases_;
    std::vector<std::unique_ptr<MemberInfo>> members_;
    std::vector<const MemberInfo*> fields_, properties_, methods_;
    void* (*create_)() = nullptr;
    void (*destroy_)(void*) = nullptr;
    Component* (*asComponent_)(void*) = nullptr;
    Asset* (*asAsset_)(void*) = nullptr;
    Object* (*asObject_)(void*) = nullptr;
    std::vector<std::pair<std::string, int64_t>> enumerators_;
};

namespace Detail {
template <typename M>
struct MemberFn;
#define ENGINE_MEMBER_FN(Qualifiers)                                 \
    template <typename R, typename C, typename... P>                 \
    struct MemberFn<R (C::*)(P...) Qualifiers> {                     \
        using Class = C;                                             \
        using Result = R;                                            \
        using Params = std::tuple<P...>;                             \
        static constexpr size_t arity = sizeof...(P);                \
    };
ENGINE_MEMBER_FN()
ENGINE_MEMBER_FN(const)
ENGINE_MEMBER_FN(noexcept)
ENGINE_MEMBER_FN(const noexcept)
#undef ENGINE_MEMBER_FN

template <typename F>
struct FreeFn;
template <typename R, typename... P>
struct FreeFn<R (*)(P...)> {
    using Result = R;
    using Params = std::tuple<P...>;
    static constexpr size_t arity = sizeof...(P);
};
template <typename R, typename... P>
struct FreeFn<R (*)(P...) noexcept> : FreeFn<R (*)(P...)> {};

template <typename Tuple>
using FirstParam = std::decay_t<std::tuple_element_t<0, Tuple>>;

// Calls f(args..., argument) with the canonical argument turned into the parameter's type.
template <typename Params, size_t Arity, typename F>
void CallWith(F&& f, const void* canonical) {
    static_assert(Arity <= 1, "methods callable from data take no parameter or one");
    if constexpr (Arity == 0) {
        f();
    } else {
        using P = FirstParam<Params>;
        using Tr = ValueTraits<P>;
        assert(canonical && "a method with a parameter called without an argument");
        f(Tr::From(*static_cast<const typename Tr::Canonical*>(canonical)));
    }
}
}  // namespace Detail

// Adds the members of T, one call per member; the marker calls (Required, DebugField, DebugAction,
// CustomName) apply to the member added last.
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo* info) : info_(info) {}

    // A serialised member.
    template <typename V, typename C>
    TypeBuilder& Field(std::string name, V C::*member) {
        static_assert(!std::is_function_v<V>, "Field takes a data member; use Method for member functions");
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
        NoRawObjectPointer<V>();
        MemberInfo& m = Member(std::move(name), MemberKind::Field, &TypeOf<V>());
        m.serialized = true;
        BindMember(m, member);
        return *this;
    }
    // A serialised value reached through a getter and a setter (member functions or callables taking T&).
    template <typename G, typename S>
    TypeBuilder& Field(std::string name, G getter, S setter) {
        using V = std::decay_t<std::invoke_result_t<G, T&>>;
        NoRawObjectPointer<V>();
        MemberInfo& m = Member(std::move(name), MemberKind::Property, &TypeOf<V>());
        m.serialized = true;
        BindAccessors<V>(m, getter, setter);
        return *this;
    }
    // A public field that data does not set (run-time state the console may show).
    template <typename V, typename C>
    TypeBuilder& RuntimeField(std::string name, V C::*member) {
        static_assert(!std::is_function_v<V>, "RuntimeField takes a data member");
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
        MemberInfo& m = Member(std::move(name), MemberKind::Field, &TypeOf<V>());
        BindMember(m, member);
        return *this;
    }
    // A property data does not set: getter and setter, getter only (read-only) or nullptr and a setter.
    template <typename G, typename S = std::nullptr_t>
    TypeBuilder& Property(std::string name, G getter, S setter = nullptr) {
        using V = typename PropertyValue<G, S>::type;
        MemberInfo& m = Member(std::move(name), MemberKind::Property, &TypeOf<V>());
        BindAccessors<V>(m, getter, setter);
        return *this;
    }
    // A method that data may call (callback lists, animation events) and the console may invoke. It takes
    // no parameter or one of a value kind (bool, int, float, std::string, a math type, an enum, an asset
    // pointer, a scene object or component pointer or Ref, a record); its result is discarded.
    template <typename M>
    TypeBuilder& Method(std::string name, M method) {
        using Tr = Detail::MemberFn<M>;
        static_assert(std::is_base_of_v<typename Tr::Class, T>, "the method belongs to another type");
        MemberInfo& m = Member(std::move(name), MemberKind::Method, ParamType<typename Tr::Params, Tr::arity>());
        m.call = [method](void* self, const void* arg) {
            T* t = static_cast<T*>(self);
            Detail::CallWith<typename Tr::Params, Tr::arity>(
                [&](auto&&... a) { (t->*method)(std::forward<decltype(a)>(a)...); }, arg);
        };
        return *this;
    }
    template <typename V>
    TypeBuilder& StaticField(std::string name, V* variable) {
        MemberInfo& m = Member(std::move(name), MemberKind::Field, &TypeOf<V>());
        m.isStatic = true;
        m.canRead = m.canWrite = true;
        m.read = [variable](void*, FunctionRef<void(const void*)> visit) { visit(variable); };
        m.write = [variable](void*, FunctionRef<void(void*)> edit) { edit(variable); };
        return *this;
    }
    // Getter: V(); setter: void(V). Either may be nullptr (not both).
    template <typename G, typename S = std::nullptr_t>
    TypeBuilder& StaticProperty(std::string name, G getter, S setter = nullptr) {
        using V = typename StaticPropertyValue<G, S>::type;
        MemberInfo& m = Member(std::move(name), MemberKind::Property, &TypeOf<V>());
        m.isStatic = true;
        if constexpr (!std::is_null_pointer_v<G>) {
            m.canRead = true;
            m.read = [getter](void*, FunctionRef<void(const void*)> visit) {
                V v = getter();
                visit(&v);
            };
        }
        if constexpr (!std::is_null_pointer_v<S>) {
            m.canWrite = true;
            m.write = [getter, setter](void*, FunctionRef<void(void*)> edit) {
                V v{};
                if constexpr (!std::is_null_pointer_v<G>) v = getter();
                edit(&v);
                setter(v);
            };
        }
        return *this;
    }
    template <typename F>
    TypeBuilder& StaticMethod(std::string name, F function) {
        using Tr = Detail::FreeFn<F>;
        MemberInfo& m = Member(std::move(name), MemberKind::Method, ParamType<typename Tr::Params, Tr::arity>());
        m.isStatic = true;
        m.call = [function](void*, const void* arg) {
            Detail::CallWith<typename Tr::Params, Tr::arity>(
                [&](auto&&... a) { function(std::forward<decltype(a)>(a)...); }, arg);
        };
        return *this;
    }

    // The last field must be set by data (a reference to an object, asset or template).
    TypeBuilder& Required() {
        if (!last_) return *this;
        [[maybe_unused]] ValueKind k = last_->type->kind;
        assert(last_->serialized && (k == ValueKind::Object || k == ValueKind::Asset || k == ValueKind::Template) &&
               "Required() follows a serialised reference field");
        last_->required = true;
        return *this;
    }
    // The last field is a list that data must fill with at least n entries.
    TypeBuilder& MinCount(size_t n) {
        if (!last_) return *this;
        assert(last_->serialized && last_->type->kind == ValueKind::List && "MinCount() follows a serialised list field");
        last_->minCount = n;
        return *this;
    }
    // A DebuggableField marker on the last field or property; repeatable.
    TypeBuilder& DebugField(std::vector<std::string> groups = {}) {
        if (!last_) return *this;
        assert(last_->kind != MemberKind::Method && "DebugField marks fields and properties; use DebugAction");
        last_->debugMarkers.push_back(DebugMarker{std::move(groups), {}});
        return *this;
    }
    // The DebuggableAction marker on the last method (one per method).
    TypeBuilder& DebugAction(std::vector<std::string> groups = {}) {
        if (!last_) return *this;
        assert(last_->kind == MemberKind::Method && "DebugAction marks methods");
        assert(last_->debugMarkers.empty() && "a method carries one DebugAction");
        last_->debugMarkers.push_back(DebugMarker{std::move(groups), {}});
        return *this;
    }
    // The custom name of the last marker.
    TypeBuilder& CustomName(std::string name) {
        if (!last_) return *this;
        assert(!last_->debugMarkers.empty() && "CustomName follows DebugField or DebugAction");
        last_->debugMarkers.back().customName = std::move(name);
        return *this;
    }
    // The last member is not public (the console's scan skips it even when marked).
    TypeBuilder& NonPublic() {
        if (last_) last_->isPublic = false;
        return *this;
    }
    // The type is never made by data itself (only its derived types are).
    TypeBuilder& Abstract() {
        if (info_) {
            info_->abstract_ = true;
            info_->create_ = nullptr;
        }
        return *this;
    }

    const TypeInfo* info() const { return info_; }

private:
    template <typename V>
    static constexpr void NoRawObjectPointer() {
        if constexpr (std::is_pointer_v<V>)
            static_assert(std::is_base_of_v<Asset, std::remove_cv_t<std::remove_pointer_t<V>>>,
                          "a field refers to scene objects and components through Ref<T>; T* fields are assets");
    }

    template <typename Params, size_t Arity>
    static const ValueType* ParamType() {
        static_assert(Arity <= 1, "methods callable from data take no parameter or one");
        if constexpr (Arity == 0) return nullptr;
        else return &TypeOf<Detail::FirstParam<Params>>();
    }

    template <typename G, typename S>
    struct PropertyValue {
        static auto Deduce() {
            if constexpr (!std::is_null_pointer_v<G>) {
                return std::type_identity<std::decay_t<std::invoke_result_t<G, T&>>>{};
            } else {
                using Tr = Detail::MemberFn<S>;
                static_assert(Tr::arity == 1, "a setter takes one value");
                return std::type_identity<Detail::FirstParam<typename Tr::Params>>{};
            }
        }
        using type = typename decltype(Deduce())::type;
    };
    template <typename G, typename S>
    struct StaticPropertyValue {
        static auto Deduce() {
            if constexpr (!std::is_null_pointer_v<G>) {
                return std::type_identity<std::decay_t<std::invoke_result_t<G>>>{};
            } else {
                using Tr = Detail::FreeFn<S>;
                static_assert(Tr::arity == 1, "a setter takes one value");
                return std::type_identity<Detail::FirstParam<typename Tr::Params>>{};
            }
        }
        using type = typename decltype(Deduce())::type;
    };

    MemberInfo& Member(std::string name, MemberKind kind, const ValueType* type) {
        if (!info_) {
            // A repeated registration: build into a scratch member that is thrown away.
            scratch_ = std::make_unique<MemberInfo>();
            last_ = nullptr;
            return *scratch_;
        }
        auto m = std::make_unique<MemberInfo>();
        m->name = std::move(name);
        m->kind = kind;
        m->owner = info_;
        m->type = type;
        MemberInfo* raw = m.get();
        info_->members_.push_back(std::move(m));
        (kind == MemberKind::Field ? info_->fields_ : kind == MemberKind::Property ? info_->properties_
                                                                                   : info_->methods_)
            .push_back(raw);
        last_ = raw;
        return *raw;
    }

    template <typename V, typename C>
    static void BindMember(MemberInfo& m, V C::*member) {
        m.canRead = m.canWrite = true;
        m.read = [member](void* self, FunctionRef<void(const void*)> visit) { visit(&(static_cast<T*>(self)->*member)); };
        m.write = [member](void* self, FunctionRef<void(void*)> edit) { edit(&(static_cast<T*>(self)->*member)); };
    }

    template <typename V, typename G, typename S>
    static void BindAccessors(MemberInfo& m, G getter, S setter) {
        static_assert(!(std::is_null_pointer_v<G> && std::is_null_pointer_v<S>), "a property needs a getter or a setter");
        if constexpr (!std::is_null_pointer_v<G>) {
            m.canRead = true;
            m.read = [getter](void* self, FunctionRef<void(const void*)> visit) {
                V v = std::invoke(getter, *static_cast<T*>(self));
                visit(&v);
            };
        }
        if constexpr (!std::is_null_pointer_v<S>) {
            m.canWrite = true;
            m.write = [getter, setter](void* self, FunctionRef<void(void*)> edit) {
                T& t = *static_cast<T*>(self);
                V v{};
                if constexpr (!std::is_null_pointer_v<G>) v = std::invoke(getter, t);
                edit(&v);
                std::invoke(setter, t, std::move(v));
            };
        }
    }

    TypeInfo* info_;
    MemberInfo* last_ = nullptr;
    std::unique_ptr<MemberInfo> scratch_;
};

// The process-wide registry of types. Main thread only; filled at start-up, read afterwards.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // A component, asset, scene object type or polymorphic class with its registered bases (each registered
    // before it). fullName carries the namespaces: "TarvoGames::Internal::DataBank::BoolScriptableData".
    template <typename T, typename... Bases>
    TypeBuilder<T> Add(std::string fullName) {
        TypeInfo* info = Insert(typeid(T), std::move(fullName));
        if (!info) return TypeBuilder<T>(nullptr);
        (info->bases_.push_back(TypeInfo::Base{BaseInfo<Bases>(), &UpcastTo<T, Bases>}), ...);
        info->component_ = std::is_base_of_v<Component, T>;
        info->asset_ = std::is_base_of_v<Asset, T>;
        info->object_ = std::is_base_of_v<Object, T>;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info->create_ = [] { return static_cast<void*>(new T()); };
        else
            info->abstract_ = true;
        info->destroy_ = [](void* p) { delete static_cast<T*>(p); };
        if constexpr (std::is_base_of_v<Component, T>)
            info->asComponent_ = [](void* p) { return static_cast<Component*>(static_cast<T*>(p)); };
        if constexpr (std::is_base_of_v<Asset, T>)
            info->asAsset_ = [](void* p) { return static_cast<Asset*>(static_cast<T*>(p)); };
        if constexpr (std::is_base_of_v<Object, T>)
            info->asObject_ = [](void* p) { return static_cast<Object*>(static_cast<T*>(p)); };
        return TypeBuilder<T>(info);
    }
    // A nested record (a plain struct held by value: an accessor, a StateTransition, a MinMax).
    template <typename T, typename... Bases>
    TypeBuilder<T> AddRecord(std::string fullName) {
        static_assert(!std::is_polymorphic_v<T>, "a record is a plain struct; register polymorphic types with Add");
        TypeBuilder<T> b = Add<T, Bases...>(std::move(fullName));
        if (b.info()) const_cast<TypeInfo*>(b.info())->record_ = true;
        return b;
    }
    template <typename E>
    void AddEnum(std::string fullName, std::initializer_list<std::pair<std::string_view, E>> values) {
        static_assert(std::is_enum_v<E>, "AddEnum takes an enumeration");
        TypeInfo* info = Insert(typeid(E), std::move(fullName));
        if (!info) return;
        info->enum_ = true;
        for (auto& [n, v] : values) info->enumerators_.emplace_back(std::string(n), static_cast<int64_t>(v));
    }

    const TypeInfo* Find(std::type_index type) const;
    template <typename T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    // By class name ("Camera") or full name ("Engine::Camera"; "Engine.Camera" too). nullptr when unknown or
    // when a class name is shared by types of different namespaces; why says which.
    const TypeInfo* FindByName(std::string_view name, std::string* why = nullptr) const;
    // The registered type of a live object, by its dynamic type.
    template <typename T>
    const TypeInfo* Of(const T& object) const {
        static_assert(std::is_polymorphic_v<T>, "Of needs a polymorphic object");
        return Find(typeid(object));
    }
    // Every type in registration order.
    const std::vector<const TypeInfo*>& types() const { return order_; }
    // Types that registered members name but nobody registered (records, enums, polymorphic bases, asset and
    // component types), as messages; empty when the registry is complete.
    std::vector<std::string> CheckComplete() const;

private:
    template <typename T, typename B>
    static void* UpcastTo(void* p) {
        static_assert(std::is_base_of_v<B, T>, "a registered base must be a base class");
        return static_cast<B*>(static_cast<T*>(p));
    }
    template <typename B>
    const TypeInfo* BaseInfo() const {
        const TypeInfo* b = Find(typeid(B));
        assert(b && "register a base before the types derived from it");
        return b;
    }
    TypeInfo* Insert(std::type_index type, std::string fullName);

    std::vector<std::unique_ptr<TypeInfo>> owned_;
    std::vector<const TypeInfo*> order_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    // Looked up by string_view, so a lookup copies no name.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<TypeInfo*>, NameHash, std::equal_to<>> byName_;
};

// The object a polymorphic pointer points into, as its most-derived type (what TypeInfo::Upcast starts from).
template <typename T>
void* MostDerived(T* object) {
    return object ? dynamic_cast<void*>(const_cast<std::remove_const_t<T>*>(object)) : nullptr;
}

}  // namespace Engine
