#include <charconv>
#include <cstring>

#include "engine/assets/DataLoaderInternal.h"

namespace Engine::Loading {

namespace {

// One pass over the text straight into the tree. Anything it does not take as plain, valid JSON (an error,
// a \u escape, a byte-order mark, a number a double cannot hold) makes it give up, and the caller hands the
// text to nlohmann's parser, which builds the same tree or says what is wrong and where.
class Reader {
public:
    explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Literal(const char* word, size_t n) {
        if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
        p_ += n;
        return true;
    }

    bool Value(Json& out) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return Object(out);
            case '[': return Array(out);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't': out = true; return Literal("true", 4);
            case 'f': out = false; return Literal("false", 5);
            case 'n': out = nullptr; return Literal("null", 4);
            default: return Number(out);
        }
    }

    bool Object(Json& out) {
        ++p_;
        out = Json::object();
        SkipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        std::string key;
        while (true) {
            SkipSpace();
            if (p_ == end_ || *p_ != '"' || !String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            // A repeated key keeps its first place and takes the last value, as nlohmann's parser does.
            if (!Value(out[key])) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            return true;
        }
    }

    bool Array(Json& out) {
        ++p_;
        out = Json::array();
        SkipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        while (true) {
            SkipSpace();
            out.push_back(Json());
            if (!Value(out.back())) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            return true;
        }
    }

    // A well-formed UTF-8 sequence after its lead byte (RFC 3629): how many bytes follow, 0 when invalid.
    bool Utf8Tail() {
        const auto lead = static_cast<unsigned char>(p_[-1]);
        unsigned char lo = 0x80, hi = 0xBF;
        int more = 0;
        if (lead >= 0xC2 && lead <= 0xDF) more = 1;
        else if (lead == 0xE0) more = 2, lo = 0xA0;
        else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) more = 2;
        else if (lead == 0xED) more = 2, hi = 0x9F;
        else if (lead == 0xF0) more = 3, lo = 0x90;
        else if (lead >= 0xF1 && lead <= 0xF3) more = 3;
        else if (lead == 0xF4) more = 3, hi = 0x8F;
        else return false;
        for (int i = 0; i < more; ++i, lo = 0x80, hi = 0xBF) {
            if (p_ == end_) return false;
            const auto b = static_cast<unsigned char>(*p_);
            if (b < lo || b > hi) return false;
            ++p_;
        }
        return true;
    }

    bool String(std::string& out) {
        ++p_;
        out.clear();
        const char* run = p_;
        while (true) {
            if (p_ == end_) return false;
            const auto ch = static_cast<unsigned char>(*p_++);
            if (ch == '"') {
                out.append(run, static_cast<size_t>(p_ - 1 - run));
                return true;
            }
            if (ch < 0x20) return false;
            if (ch >= 0x80) {
                if (!Utf8Tail()) return false;
                continue;
            }
            if (ch != '\\') continue;
            out.append(run, static_cast<size_t>(p_ - 1 - run));
            if (p_ == end_) return false;
            switch (*p_++) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                default: return false;  // \u and anything else: left to nlohmann
            }
            run = p_;
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    bool Number(Json& out) {
        const char* start = p_;
        bool negative = false, integral = true;
        if (*p_ == '-') {
            negative = true;
            ++p_;
        }
        if (p_ == end_ || !Digit(*p_)) return false;
        if (*p_ == '0') ++p_;
        else
            while (p_ < end_ && Digit(*p_)) ++p_;
        if (p_ < end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ < end_ && Digit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ < end_ && Digit(*p_)) ++p_;
        }
        // As nlohmann keeps them: non-negative integers unsigned, negative ones signed, and an integer too
        // large for either as a double.
        if (integral) {
            if (negative) {
                Json::number_integer_t v = 0;
                if (auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
                    out = v;
                    return true;
                }
            } else {
                Json::number_unsigned_t v = 0;
                if (auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
                    out = v;
                    return true;
                }
            }
        }
        // Out of a double's range either way (over- or underflow): left to nlohmann, which knows what to say.
        Json::number_float_t v = 0;
        auto r = std::from_chars(start, p_, v);
        if (r.ec != std::errc() || r.ptr != p_) return false;
        out = v;
        return true;
    }

    const char* p_;
    const char* end_;
};

}  // namespace

bool ParsePlainJson(std::string_view text, Json& out) {
    Json parsed;
    if (!Reader(text).Document(parsed)) return false;
    out = std::move(parsed);
    return true;
}

}  // namespace Engine::Loading
