#pragma once
#include <string>
#include <type_traits>
#include <variant>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace TarvoGames::Internal::DataBank {

// The untyped value of the raw channels (OnRawValueChange, OnRawInvoked, RawValue): one of the value
// types of the data layer, or empty. Two raw values are equal when they hold the same type and equal
// values.
using UntypedValue = std::variant<std::monostate, bool, int, float, double, std::string, Engine::Vector2,
                                  Engine::Vector3, Engine::Quaternion>;

// Whether T has a raw form (the value types of the assets and accessors).
template <typename T>
inline constexpr bool kIsRawType =
    std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3> ||
    std::is_same_v<T, Engine::Quaternion>;

// The text form of a value: "True" / "False"; integers in decimal; floats in the shortest form that reads
// back the same; text as it is; vectors as "(1.00, 2.00)", quaternions as "(0.00000, 0.00000, 0.00000,
// 1.00000)"; empty for an empty value.
std::string ToText(const UntypedValue& value);
void AppendText(std::string& out, const UntypedValue& value);

// Equality of two values of one type, as a write compares them: exact, except that NaN equals NaN, in a
// scalar and in each component of a vector or quaternion alike (so a NaN written every frame notifies once).
template <typename T>
bool ValueEquals(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (a != a && b != b);
    } else if constexpr (std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3> ||
                         std::is_same_v<T, Engine::Quaternion>) {
        constexpr int n = sizeof(T) / sizeof(float);
        const float* x = &a.x;
        const float* y = &b.x;
        for (int i = 0; i < n; ++i)
            if (!ValueEquals(x[i], y[i])) return false;
        return true;
    } else if constexpr (std::is_same_v<T, UntypedValue>) {
        if (a.index() != b.index()) return false;
        return std::visit(
            [&](const auto& va) {
                using V = std::decay_t<decltype(va)>;
                return ValueEquals(va, std::get<V>(b));
            },
            a);
    } else {
        return a == b;
    }
}

}  // namespace TarvoGames::Internal::DataBank
