/*
 * Expands a format text with one value in a single pass from left to right: plain text is copied,
 * and an item in braces is split into index, width and number format. The item's value is appended
 * straight to the output, and padding then goes before or after that stretch. A number takes one
 * of two routes: a known letter with up to two digits selects a standard form, and other formats
 * are read as a digit pattern. Fixed forms and patterns share one rounding routine. Nothing is
 * kept between calls, and a format error ends the pass at once.
 */
#include "game/data/CompositeFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace TarvoGames::Internal::DataBank {

namespace {

// The widest item, in characters: wider is a format error rather than a page of padding.
constexpr int kMaxWidth = 1000;

// fmt must take an int precision and then a double, as "%.*E" does. snprintf returns the length
// the full text needs, so a text too long for buf is appended as its first 511 characters, and a
// negative result appends nothing.
void AppendPrintf(std::string& out, const char* fmt, int precision, double v) {
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, fmt, precision, v);
    if (n > 0) out.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

// Inserts "," between groups of three digits of the integral part that starts at begin.
void Group(std::string& s, size_t begin) {
    // The scan ends at the first non-digit, so decimals after a point stay ungrouped.
    size_t end = begin;
    while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
    // Works from the right: 1234567 becomes 1234,567 and then 1,234,567. The bound begin + 3 keeps
    // a comma from landing before the first digit, as it would in 123.
    for (size_t i = end; i > begin + 3; i -= 3) s.insert(i - 3, 1, ',');
}

// Skips other characters, such as the point, and takes an empty text as all zero; the sign tests
// in AppendFixed and AppendPattern rely on both.
bool AllZeroDigits(const std::string& s) {
    for (char c : s)
        if (c >= '1' && c <= '9') return false;
    return true;
}

// v with a fixed number of decimals, a tie rounded away from zero ("F1" of 1.25 is "1.3"); no sign when
// every shown digit is zero.
void AppendFixed(std::string& out, double v, int decimals) {
    // Infinity and NaN have no digits to round, so they go out as plain text.
    if (!std::isfinite(v)) {
        AppendText(out, UntypedValue(v));
        return;
    }
    // Twenty more digits than shown tell a true tie from a value that is only near one. Decimals come
    // from at most two digits of a format, so any double fits.
    char buf[512];
    // fabs keeps the sign out of the digits. The double nearest 0.15 lies slightly below it, so
    // its digits begin 0.1499 and "F1" gives 0.1, while 1.25 is stored exactly and is a true tie.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, decimals + 20);
    std::string s(buf, r.ec == std::errc() ? r.ptr : buf);
    // Reached when to_chars reports an error; the steps below need at least the digits and a
    // point.
    if (s.empty()) {
        AppendText(out, UntypedValue(v));
        return;
    }
    size_t dot = s.find('.');
    // With no decimals the point is cut off as well. Either way, the character at dot + 1 +
    // decimals is the first digit not shown, and it must be read before the resize drops it.
    size_t keep = decimals > 0 ? dot + 1 + static_cast<size_t>(decimals) : dot;
    bool up = s[dot + 1 + static_cast<size_t>(decimals)] >= '5';
    s.resize(keep);
    if (up) {
        // Carries from the last shown digit leftwards, stepping over the point. 9.96 under "F1" is
        // cut to 9.9, both nines turn to 0, and the carry out of the first digit puts a 1 in
        // front: 10.0.
        size_t i = s.size();
        while (i > 0) {
            --i;
            if (s[i] == '.') continue;
            if (s[i] < '9') {
                ++s[i];
                break;
            }
            s[i] = '0';
            if (i == 0) s.insert(0, 1, '1');
        }
    }
    // Tested after rounding, so -0.04 under "F1" is 0.0 and not -0.0.
    if (v < 0 && !AllZeroDigits(s)) out += '-';
    out += s;
}

// A pattern of 0 (a digit always shown), # (a digit if significant), "." and "," (grouping), with literal
// text before and after.
void AppendPattern(std::string& out, double v, std::string_view format) {
    // The body runs from the first placeholder to the last; what lies outside it is copied as
    // literal text. A format without a placeholder is copied whole, and the number does not
    // appear.
    size_t first = format.find_first_of("0#.,"), last = format.find_last_of("0#.,");
    if (first == std::string_view::npos) {
        out += format;
        return;
    }
    std::string_view body = format.substr(first, last - first + 1);
    size_t dot = body.find('.');
    std::string_view integral = body.substr(0, dot),
                     fraction = dot == std::string_view::npos ? "" : body.substr(dot + 1);
    // For "#,##0.#" the counts are minInt 1, minFrac 0 and maxFrac 1, with grouping on.
    int minInt = 0, minFrac = 0, maxFrac = 0;
    for (char c : integral) minInt += c == '0';
    for (char c : fraction) {
        minFrac += c == '0';
        maxFrac += c == '0' || c == '#';
    }
    bool grouping = integral.find(',') != std::string_view::npos;

    std::string digits;
    // Rounds to the most decimals the pattern allows; the loop below then drops zeros beyond
    // minFrac. Under "#,##0.#", 1234.5 gives 1,234.5, while 1234 passes through 1234.0 and ends as
    // 1,234.
    AppendFixed(digits, std::fabs(v), maxFrac);
    size_t point = digits.find('.');
    std::string intPart = digits.substr(0, point);
    std::string fracPart = point == std::string::npos ? "" : digits.substr(point + 1);
    while (static_cast<int>(fracPart.size()) > minFrac && !fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    // A lone zero is dropped when the pattern demands no integral digit: 0.5 under "#.##" is .5.
    if (intPart == "0" && minInt == 0) intPart.clear();
    while (static_cast<int>(intPart.size()) < minInt) intPart.insert(0, 1, '0');
    // Must follow the zero padding, so that added zeros are grouped too: 5 under "0,000" becomes
    // 0005 and then 0,005.
    if (grouping) Group(intPart, 0);

    out += format.substr(0, first);
    if (v < 0 && !(AllZeroDigits(intPart) && AllZeroDigits(fracPart))) out += '-';
    out += intPart;
    if (!fracPart.empty()) out += '.' + fracPart;
    out += format.substr(last + 1);
}

// isInt: the value came from an integer (D and X apply only then).
void AppendNumber(std::string& out, double v, bool isInt, std::string_view format) {
    // format must not be empty; AppendFormatted handles that case before it calls here.
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
    std::string_view rest = format.substr(1);
    // "F2" passes this test. "0.00" has no known letter, and "F123" has too many digits, so both
    // go to AppendPattern.
    bool standard = std::string_view("FNDEPXG").find(letter) != std::string_view::npos && rest.size() <= 2;
    for (char c : rest) standard = standard && std::isdigit(static_cast<unsigned char>(c));
    if (!standard) {
        AppendPattern(out, v, format);
        return;
    }
    // -1 marks an absent precision, which keeps "F" (two decimals by default) apart from "F0"
    // (none).
    int precision = rest.empty() ? -1 : std::atoi(std::string(rest).c_str());
    bool upper = std::isupper(static_cast<unsigned char>(format[0]));
    switch (letter) {
        case 'F': AppendFixed(out, v, precision < 0 ? 2 : precision); return;
        // The sign is left out of the grouping. -1234.5 under "N0" is first written as -1235, then
        // the part after the sign is taken off, grouped and put back: -1,235.
        case 'N': {
            size_t at = out.size();
            AppendFixed(out, v, precision < 0 ? 2 : precision);
            if (at < out.size() && out[at] == '-') ++at;
            std::string tail = out.substr(at);
            out.resize(at);
            Group(tail, 0);
            out += tail;
            return;
        }
        // 0.25 under "P1" becomes 25.0 %.
        case 'P':
            AppendFixed(out, v * 100.0, precision < 0 ? 2 : precision);
            out += " %";
            return;
        case 'E': {
            std::string s;
            AppendPrintf(s, upper ? "%.*E" : "%.*e", precision < 0 ? 6 : precision, v);
            // Three exponent digits at least, as "1.5E+003".
            size_t e = s.find_first_of("eE");
            // e + 2 skips the letter and the exponent's sign: 1500 under "E2" goes from 1.50E+03
            // to 1.50E+003. Infinity and NaN have no exponent and stay as printed.
            if (e != std::string::npos && e + 2 < s.size()) {
                std::string exp = s.substr(e + 2);
                while (exp.size() < 3) exp.insert(0, 1, '0');
                s = s.substr(0, e + 2) + exp;
            }
            out += s;
            return;
        }
        case 'D':
        case 'X': {
            // A float or double under D or X leaves the switch and gets its plain text.
            if (!isInt) break;
            // A double holds a 32-bit int exactly, so nothing is lost here, and in 64 bits the
            // lowest int can be negated without overflow.
            auto i = static_cast<int64_t>(v);
            size_t width = precision < 0 ? 0 : static_cast<size_t>(precision);
            char buf[40];
            std::to_chars_result r;
            if (letter == 'D') {
                // Written ahead of the zero padding and not counted in the width: -7 under "D3" is
                // -007.
                if (i < 0) out += '-';
                r = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(i < 0 ? -i : i));
            } else {
                // A negative int shows its 32-bit two's complement: -1 under "X" is FFFFFFFF.
                r = std::to_chars(buf, buf + sizeof buf, static_cast<uint32_t>(static_cast<int32_t>(i)), 16);
                if (upper)
                    for (char* c = buf; c < r.ptr; ++c)
                        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
            }
            size_t len = static_cast<size_t>(r.ptr - buf);
            if (len < width) out.append(width - len, '0');
            out.append(buf, len);
            return;
        }
        case 'G':
            // "G" and "G0" ask for no particular precision and fall through to the plain text.
            if (precision > 0) {
                AppendPrintf(out, upper ? "%.*G" : "%.*g", precision, v);
                return;
            }
            break;
    }
    // No such form for this value: its plain text.
    if (isInt) out += std::to_string(static_cast<int64_t>(v));
    else AppendText(out, UntypedValue(v));
}

}  // namespace

void CompositeFormat::AppendFormatted(std::string& out, const UntypedValue& value, std::string_view format) {
    if (format.empty()) {
        AppendText(out, value);
        return;
    }
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The branch is chosen by the exact stored type. Values that are neither numbers nor
            // vectors reach the last branch, where format is ignored.
            if constexpr (std::is_same_v<T, int>) {
                AppendNumber(out, v, true, format);
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                AppendNumber(out, static_cast<double>(v), false, format);
            } else if constexpr (std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3> ||
                                 std::is_same_v<T, Engine::Quaternion>) {
                // Reads the components as an array starting at x, so these types must hold their
                // floats in order and nothing else. A Vector2 of 1.5 and 2 under "F1" gives (1.5,
                // 2.0).
                const float* c = &v.x;
                constexpr int n = sizeof(T) / sizeof(float);
                out += '(';
                for (int i = 0; i < n; ++i) {
                    if (i) out += ", ";
                    AppendNumber(out, c[i], false, format);
                }
                out += ')';
            } else {
                AppendText(out, value);
            }
        },
        value);
}

bool CompositeFormat::Format(std::string_view format, const UntypedValue& arg0, std::string& out, std::string& error) {
    size_t i = 0;
    const size_t n = format.size();
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            // The doubled brace is tested first; only a lone one is an error.
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            error = "a '}' without its '{' at position " + std::to_string(i);
            return false;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The item ends at the first closing brace, so its number format cannot contain one.
        size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            error = "a '{' without its '}' at position " + std::to_string(i);
            return false;
        }
        // For "{0,8:F2}" the item is "0,8:F2": index 0, width 8, format "F2". 3.14159 then gives
        // 3.14 with four spaces before it.
        std::string_view item = format.substr(i + 1, close - i - 1);
        size_t p = 0;
        while (p < item.size() && item[p] == ' ') ++p;
        size_t digitsBegin = p;
        while (p < item.size() && std::isdigit(static_cast<unsigned char>(item[p]))) ++p;
        if (p == digitsBegin) {
            error = "the item \"{" + std::string(item) + "}\" has no argument index";
            return false;
        }
        // Leading zeros pass, so {00} means the same as {0}.
        if (item.substr(digitsBegin, p - digitsBegin).find_first_not_of('0') != std::string_view::npos) {
            error = "the item \"{" + std::string(item) + "}\" names an argument other than {0}";
            return false;
        }
        while (p < item.size() && item[p] == ' ') ++p;
        int width = 0;
        if (p < item.size() && item[p] == ',') {
            ++p;
            while (p < item.size() && item[p] == ' ') ++p;
            size_t w = p;
            if (p < item.size() && item[p] == '-') ++p;
            size_t wd = p;
            while (p < item.size() && std::isdigit(static_cast<unsigned char>(item[p]))) ++p;
            if (p == wd) {
                error = "the item \"{" + std::string(item) + "}\" has a bad width";
                return false;
            }
            // Read by hand against a cap: the digits may be any number of them.
            int magnitude = 0;
            for (size_t d = wd; d < p; ++d) {
                // The cap is checked after each digit, so magnitude is at most 1000 before it is
                // multiplied and cannot overflow.
                magnitude = magnitude * 10 + (item[d] - '0');
                if (magnitude > kMaxWidth) {
                    error = "the item \"{" + std::string(item) + "}\" has a width beyond " + std::to_string(kMaxWidth);
                    return false;
                }
            }
            width = item[w] == '-' ? -magnitude : magnitude;
            while (p < item.size() && item[p] == ' ') ++p;
        }
        std::string_view itemFormat;
        if (p < item.size()) {
            if (item[p] != ':') {
                error = "the item \"{" + std::string(item) + "}\" is malformed";
                return false;
            }
            // Everything after the colon belongs to the format, spaces included. An empty rest, as
            // in "{0:}", acts like "{0}".
            itemFormat = item.substr(p + 1);
        }
        // Marks where this item begins, so that its length can be measured and left padding goes
        // in after the text already written.
        size_t start = out.size();
        AppendFormatted(out, arg0, itemFormat);
        size_t len = out.size() - start;
        size_t pad = static_cast<size_t>(width < 0 ? -width : width);
        // Padding only fills up: a value longer than the width is kept whole. With -6, "ab" gets
        // four spaces after it; with 6, before it.
        if (len < pad) {
            if (width > 0) out.insert(start, pad - len, ' ');
            else out.append(pad - len, ' ');
        }
        i = close + 1;
    }
    return true;
}

}  // namespace TarvoGames::Internal::DataBank
