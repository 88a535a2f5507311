/*
 * Looks up facts about a value's kind in tables generated from ENGINE_VALUE_KINDS, and gives
 * access to a stored value through an untyped pointer.
 */
#include "engine/core/DataValue.h"

namespace Engine {

const char* ValueKindName(ValueKind kind) {
    static constexpr const char* kNames[] = {
#define ENGINE_VALUE_KIND_EXPECTED(Name, Type, Target, Expected) Expected,
        ENGINE_VALUE_KINDS(ENGINE_VALUE_KIND_EXPECTED)
#undef ENGINE_VALUE_KIND_EXPECTED
    };
    // The kind's number is the index, so the list must stay in the order of the enum.
    const auto i = static_cast<size_t>(kind);
    return i < std::size(kNames) ? kNames[i] : "?";
}

KindTarget KindTargetOf(ValueKind kind) {
    static constexpr KindTarget kTargets[] = {
#define ENGINE_VALUE_KIND_TARGET(Name, Type, Target, Expected) KindTarget::Target,
        ENGINE_VALUE_KINDS(ENGINE_VALUE_KIND_TARGET)
#undef ENGINE_VALUE_KIND_TARGET
    };
    const auto i = static_cast<size_t>(kind);
    return i < std::size(kTargets) ? kTargets[i] : KindTarget::None;
}

const void* DataValue::Canonical(Object*& scratch) const {
    return VisitKind(kind_, [&](auto k) -> const void* {
        using T = typename decltype(k)::Type;
        if constexpr (!decltype(k)::simple) {
            return nullptr;
        } else if constexpr (std::is_same_v<T, Object*>) {
            // Only an id is stored, so the resolved pointer needs a home: the caller's scratch,
            // which must outlive the result.
            scratch = AsObject();
            return &scratch;
        } else {
            return &As<T>();
        }
    });
}

}  // namespace Engine
