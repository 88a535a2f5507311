#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/TemplateRef.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Asset;
class Object;

// How a kind's target type (ValueType::target) matters: not at all; it must be the same type; or the two
// must be related (one derives from the other).
enum class KindTarget { None, Same, Related };

// Every kind of value that data files hold and that registered members have, one line each: its name; the
// C++ type a value of it is handed over in (a DataValue, a method's parameter: ValueTraits::Canonical),
// void for the kinds that are no simple value; how its target type matters; and what an error says it
// expected. A new kind is a line here, then its reading and writing (engine/assets) where it is simple.
#define ENGINE_VALUE_KINDS(X)                                                                           \
    X(None, void, None, "nothing")                 /* no value: a method without parameters */          \
    X(Bool, bool, None, "a boolean")                                                                    \
    X(Int, int, None, "an integer")                /* 32-bit signed */                                  \
    X(Float, float, None, "a number")                                                                   \
    X(Double, double, None, "a number")                                                                 \
    X(String, std::string, None, "a string")                                                            \
    X(Vector2, Vector2, None, "a vector [x, y]")                                                        \
    X(Vector3, Vector3, None, "a vector [x, y, z]")                                                     \
    X(Quaternion, Quaternion, None, "a rotation")                                                       \
    X(Color, Color, None, "a colour [r, g, b, a]")                                                      \
    X(Enum, int64_t, Same, "an enumeration name")  /* a registered enumeration, by name in data */      \
    X(Object, Object*, Related, "a reference {\"ref\": ...}") /* Ref<T> fields, T* / Ref<T> parameters */ \
    X(Asset, Asset*, Related, "an asset {\"asset\": ...}")    /* T* with T derived from Asset */        \
    X(Template, TemplateRef, None, "a template {\"template\": ...}")                                    \
    X(Record, void, Same, "an object of fields")   /* a registered nested record */                     \
    X(List, void, None, "a list")                  /* std::vector<T> */                                 \
    X(Polymorphic, void, Same, "an entry {\"type\": ..., \"fields\": {...}}") /* std::unique_ptr<Base> */ \
    X(Callback, void, None, "a callback list")     /* CallbackList<Args...> */

enum class ValueKind {
#define ENGINE_VALUE_KIND_NAME(Name, Type, Target, Expected) Name,
    ENGINE_VALUE_KINDS(ENGINE_VALUE_KIND_NAME)
#undef ENGINE_VALUE_KIND_NAME
};

// What an error says a value of the kind is ("a boolean", "a list").
const char* ValueKindName(ValueKind kind);
// How the kind's target type matters.
KindTarget KindTargetOf(ValueKind kind);

// One kind seen by a visitor: kind, and Type, the C++ type of its values (void: no simple value).
template <ValueKind K, typename T>
struct KindOf {
    static constexpr ValueKind kind = K;
    using Type = T;
    // Bool to Color, Enum, Object, Asset and Template: a value a DataValue holds.
    static constexpr bool simple = !std::is_void_v<T>;
};

// The one switch over kinds: calls visit(KindOf<kind, Type>{}) and returns what it returns (every call must
// return the same type). Code that treats kinds apart tests KindOf's kind and Type with if constexpr.
template <typename Visit>
decltype(auto) VisitKind(ValueKind kind, Visit&& visit) {
    switch (kind) {
#define ENGINE_VALUE_KIND_CASE(Name, Type, Target, Expected) \
    case ValueKind::Name: return visit(KindOf<ValueKind::Name, Type>{});
        ENGINE_VALUE_KINDS(ENGINE_VALUE_KIND_CASE)
#undef ENGINE_VALUE_KIND_CASE
    }
    return visit(KindOf<ValueKind::None, void>{});
}

}  // namespace Engine
