/*
 * Converts numbers to text and back with to_chars and from_chars, which ignore the locale. Float
 * formatting takes the shortest scientific digits apart and lays them out anew, as plain decimals
 * or with an exponent. Float parsing first filters the text into a buffer; both parsers write out
 * only after from_chars has consumed everything it was given.
 */
#include "game/console/panels/InvariantNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace TarvoGames::TarvoConsole {

namespace {

// Decimal exponents (of d.ddd form) shown without exponent notation.
constexpr int SmallestFixedExponent = -4;
constexpr int LargestFixedExponent = 8;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The result views the caller's characters, so it is valid only as long as they are. All-blank
// text gives an empty view, which both parsers reject.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string InvariantNumber::Format(float value) {
    std::string s;
    Format(value, s);
    return s;
}

std::string InvariantNumber::Format(int value) {
    std::string s;
    Format(value, s);
    return s;
}

void InvariantNumber::Format(int value, std::string& out) {
    // The longest int, -2147483648, takes 11 characters. to_chars adds no terminator, so r.ptr
    // marks the end.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.assign(buf, r.ptr);
}

void InvariantNumber::Format(float value, std::string& out) {
    if (std::isnan(value)) {
        out.assign("NaN");
        return;
    }
    if (std::isinf(value)) {
        out.assign(value > 0 ? "Infinity" : "-Infinity");
        return;
    }
    if (value == 0.0f) {
        // The sign of zero is kept, so that "-0" parses back to -0.0f.
        out.assign(std::signbit(value) ? "-0" : "0");
        return;
    }
    // The shortest round-tripping digits, as d.ddde[+-]x.
    char sci[32];
    auto r = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    std::string_view text(sci, static_cast<size_t>(r.ptr - sci));
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const size_t e = text.find('e');
    std::string_view exponentText = text.substr(e + 1);
    // from_chars accepts no '+', so "+03" has to become "03" first.
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // The shortest round-tripping form of a float needs at most 9 digits.
    char digits[16];
    size_t count = 0;
    for (char c : text.substr(0, e))
        if (c != '.') digits[count++] = c;

    char buf[48];
    size_t n = 0;
    if (negative) buf[n++] = '-';
    if (exponent >= SmallestFixedExponent && exponent <= LargestFixedExponent) {
        // 0.00025 has the digits 25 and exponent -4: after "0." come three zeros, then 25.
        if (exponent < 0) {
            buf[n++] = '0';
            buf[n++] = '.';
            for (int i = -1; i > exponent; --i) buf[n++] = '0';
            for (size_t i = 0; i < count; ++i) buf[n++] = digits[i];
        } else {
            // 1234.5 has the digits 12345 and exponent 3, so four go before the point. 1200 has
            // only the digits 12, and zeros fill the other two places.
            const size_t whole = static_cast<size_t>(exponent) + 1;
            for (size_t i = 0; i < whole; ++i) buf[n++] = i < count ? digits[i] : '0';
            if (count > whole) {
                buf[n++] = '.';
                for (size_t i = whole; i < count; ++i) buf[n++] = digits[i];
            }
        }
    } else {
        buf[n++] = digits[0];
        if (count > 1) {
            buf[n++] = '.';
            for (size_t i = 1; i < count; ++i) buf[n++] = digits[i];
        }
        buf[n++] = 'E';
        buf[n++] = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) buf[n++] = '0';
        auto er = std::to_chars(buf + n, buf + sizeof buf, magnitude);
        n = static_cast<size_t>(er.ptr - buf);
    }
    out.assign(buf, n);
}

bool InvariantNumber::TryParse(std::string_view text, float& out) {
    std::string_view s = Trim(text);
    bool negative = false;
    // The sign is taken off here because from_chars would reject a '+'. A second sign then fails
    // in the loop.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Digits, commas before the point, one point, an exponent; nothing else (no "inf", no hexadecimal).
    char buf[64];
    size_t n = 0;
    bool point = false, exponent = false, digit = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == ',' && !point && !exponent) {
            // Commas are dropped without regard to grouping: "1,234.5" and "12,34.5" both give
            // 1234.5. One before the first digit is refused.
            if (!digit) return false;
            continue;
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'e' || c == 'E') && digit && !exponent) {
            exponent = true;
            // A sign is accepted only right after the exponent letter, so both characters are
            // copied in one step.
            if (i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
                if (n + 2 > sizeof buf) return false;
                buf[n++] = c;
                buf[n++] = s[++i];
                continue;
            }
        } else {
            return false;
        }
        if (n + 1 > sizeof buf) return false;
        buf[n++] = c;
    }
    if (!digit) return false;
    float value = 0.0f;
    auto r = std::from_chars(buf, buf + n, value, std::chars_format::general);
    // "1e" stops before the e and "1e40" is out of range, so both fail.
    if (r.ec != std::errc() || r.ptr != buf + n) return false;
    out = negative ? -value : value;
    return true;
}

bool InvariantNumber::TryParse(std::string_view text, int& out) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // Without this check "+-5" would pass, since from_chars reads a minus itself.
        if (!s.empty() && s.front() == '-') return false;
    }
    if (s.empty()) return false;
    int value = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    // "12.5" stops at the point and "2147483648" overflows, so both fail.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = value;
    return true;
}

}  // namespace TarvoGames::TarvoConsole
