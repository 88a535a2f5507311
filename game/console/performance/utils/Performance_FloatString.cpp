/*
 * Turns floats into text, taking it from two prebuilt tables of one-decimal strings where
 * possible. Init fills the tables, one for negative values and one for zero and up, both indexed
 * by the value's tenths. ToStringNonAlloc looks there first and on a miss formats into one shared
 * string, so a second miss overwrites the text the first one returned.
 */
#include "game/console/performance/utils/Performance_FloatString.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace TarvoGames::Performance {

std::vector<std::string> Performance_FloatString::m_negativeBuffer;
std::vector<std::string> Performance_FloatString::m_positiveBuffer;
std::string Performance_FloatString::m_formatted;

namespace {

// Tenths as "whole.tenth", exact (no float rounding on the way).
std::string TenthsText(long long tenths) {
    // The sign is kept apart because -5 / 10 is 0 in integer division and would lose it; -5 must
    // give "-0.5".
    std::string sign = tenths < 0 ? "-" : "";
    long long a = tenths < 0 ? -tenths : tenths;
    return sign + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

std::string Shortest(float value) {
    char buffer[32];
    // to_chars writes no terminator, so the end pointer sets the length.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

int Performance_FloatString::ToIndex(float f) {
    // The index ignores the sign; Cached picks the table by it. 2147483520 is the largest float
    // below 2^31, so the cast below cannot overflow.
    float scaled = std::fabs(f * m_decimalMultiplier);
    // Beyond int's range (or not a number) nothing can be cached; -1 keeps every cache check false.
    if (!(scaled < 2147483520.0f)) return -1;
    return static_cast<int>(scaled);
}

float Performance_FloatString::MinValue() { return -FromIndex(static_cast<int>(m_negativeBuffer.size()) - 1); }

float Performance_FloatString::MaxValue() { return FromIndex(static_cast<int>(m_positiveBuffer.size()) - 1); }

void Performance_FloatString::Init(float minNegativeValue, float maxPositiveValue) {
    int n = ToIndex(minNegativeValue);
    int k = ToIndex(maxPositiveValue);
    // A bound that ToIndex rejects with -1 leaves its table as it was.
    if (n >= 0 && minNegativeValue < MinValue()) {
        std::vector<std::string> negative(static_cast<size_t>(n));
        for (size_t i = 0; i < negative.size(); ++i) negative[i] = TenthsText(-static_cast<long long>(i + 1));
        // Replacing a table destroys its old strings, so references handed out earlier must not be
        // kept across a growing Init.
        m_negativeBuffer = std::move(negative);
    }
    // An empty table has a MaxValue of -0.1, so even a maximum of 0 builds the entry "0.0". A
    // maximum of 2.0 gives k = 20 and 21 entries, "0.0" to "2.0".
    if (k >= 0 && maxPositiveValue > MaxValue()) {
        std::vector<std::string> positive(static_cast<size_t>(k) + 1);
        for (size_t i = 0; i < positive.size(); ++i) positive[i] = TenthsText(static_cast<long long>(i));
        m_positiveBuffer = std::move(positive);
    }
}

const std::string* Performance_FloatString::Cached(float value) {
    int k = ToIndex(value);
    if (k < 0) return nullptr;
    if (value < 0) {
        // The negative table has no entry for zero, hence the shift by one: -1.25 gives k = 12 and
        // entry 11, "-1.2". Values between -0.1 and 0 give k = 0 and count as a miss.
        if (k >= 1 && static_cast<size_t>(k) <= m_negativeBuffer.size()) return &m_negativeBuffer[static_cast<size_t>(k) - 1];
    } else if (static_cast<size_t>(k) < m_positiveBuffer.size()) {
        return &m_positiveBuffer[static_cast<size_t>(k)];
    }
    return nullptr;
}

const std::string& Performance_FloatString::ToStringNonAlloc(float value) {
    if (const std::string* cached = Cached(value)) return *cached;
    m_formatted = Shortest(value);
    return m_formatted;
}

const std::string& Performance_FloatString::ToStringNonAlloc(float value, std::string_view format) {
    // The format matters only on a miss; a cached value keeps its one-decimal text.
    if (const std::string* cached = Cached(value)) return *cached;
    m_formatted = Format(value, format);
    return m_formatted;
}

std::string Performance_FloatString::Format(float value, std::string_view format) {
    size_t point = format.find('.');
    std::string_view whole = format.substr(0, point);
    std::string_view decimals = point == std::string_view::npos ? std::string_view{} : format.substr(point + 1);
    // A second point ends up in decimals and fails the zeros test, so "0.0.0" falls back to the
    // shortest text, as does ".0" with its empty whole part.
    bool zeros = !whole.empty() && whole.find_first_not_of('0') == std::string_view::npos &&
                 decimals.find_first_not_of('0') == std::string_view::npos && decimals.size() <= 9;
    if (!zeros || !std::isfinite(value)) return Shortest(value);
    // The largest float has 39 whole digits; with sign, point and at most 9 decimals that is 50
    // characters, which fits.
    char buffer[64];
    int length = std::snprintf(buffer, sizeof(buffer), "%.*f", static_cast<int>(decimals.size()), static_cast<double>(value));
    if (length < 0 || length >= static_cast<int>(sizeof(buffer))) return Shortest(value);
    std::string text(buffer, static_cast<size_t>(length));
    // "-0.0" reads as "0.0", as a culture's number format writes it.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// References into the tables are invalid after this; the last text formatted on a miss stays.
void Performance_FloatString::Dispose() {
    m_negativeBuffer = {};
    m_positiveBuffer = {};
}

}  // namespace TarvoGames::Performance
