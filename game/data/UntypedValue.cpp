/*
 * Builds the text form of an untyped value by appending to the caller's string, with one branch
 * for each kind of value. ToText starts from an empty string and returns the result.
 */
#include "game/data/UntypedValue.h"

#include <charconv>
#include <cstdio>

namespace TarvoGames::Internal::DataBank {

namespace {

// No precision is passed, so to_chars picks the shortest text that reads back equal: 0.1f gives
// "0.1".
template <typename F>
void AppendShortest(std::string& out, F v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// The largest float has 39 integer digits; with sign, point and 5 decimals that is 46 characters,
// which fit buf.
void AppendFixed(std::string& out, float v, int decimals) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    out.append(buf, static_cast<size_t>(n));
}

template <size_t N>
void AppendComponents(std::string& out, const float (&c)[N], int decimals) {
    out += '(';
    for (size_t i = 0; i < N; ++i) {
        if (i) out += ", ";
        AppendFixed(out, c[i], decimals);
    }
    out += ')';
}

}  // namespace

void AppendText(std::string& out, const UntypedValue& value) {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // An empty value appends nothing, and text already in out stays.
            if constexpr (std::is_same_v<T, std::monostate>) {
            } else if constexpr (std::is_same_v<T, bool>) {
                out += v ? "True" : "False";
            } else if constexpr (std::is_same_v<T, int>) {
                char buf[16];
                auto r = std::to_chars(buf, buf + sizeof buf, v);
                out.append(buf, r.ptr);
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                AppendShortest(out, v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out += v;
            } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
                const float c[2] = {v.x, v.y};
                AppendComponents(out, c, 2);
            } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
                const float c[3] = {v.x, v.y, v.z};
                AppendComponents(out, c, 2);
            } else {
                // The last branch takes the one remaining type, the quaternion; a type added to
                // the variant needs its own branch above.
                const float c[4] = {v.x, v.y, v.z, v.w};
                AppendComponents(out, c, 5);
            }
        },
        value);
}

std::string ToText(const UntypedValue& value) {
    std::string s;
    AppendText(s, value);
    return s;
}

}  // namespace TarvoGames::Internal::DataBank
