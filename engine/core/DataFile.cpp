#include "engine/core/DataFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

bool DataFile::Read(const std::string& path, std::string& out, std::string& why) {
    std::error_code ec;
    // Looked at before opening: opening a FIFO blocks, and a device never ends.
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        why = "no such file";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        why = "not a regular file";
        return false;
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        why = "cannot be read";
        return false;
    }
    if (size > kMaxBytes) {
        why = "larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return false;
    }
    out.assign(static_cast<size_t>(size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    out.resize(static_cast<size_t>(in.gcount()));
    // A file that grew since it was measured is cut at the measured size rather than read without end.
    return true;
}

// Depth only: the common case of a file that nests within bounds walks its text once without counting
// lines. Returns the offset of the first bracket too deep, or npos.
static size_t FirstTooDeep(std::string_view text) {
    int depth = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        char ch = *p++;
        if (ch == '"') {
            // Straight to the closing quote, stepping over escapes.
            while (p < end) {
                const char* stop = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
                if (!stop) return std::string_view::npos;
                size_t backslashes = 0;
                for (const char* b = stop; b > p && b[-1] == '\\'; --b) ++backslashes;
                p = stop + 1;
                if (backslashes % 2 == 0) break;
            }
        } else if (ch == '[' || ch == '{') {
            if (++depth > DataFile::kMaxNesting) return static_cast<size_t>(p - 1 - text.data());
        } else if (ch == ']' || ch == '}') {
            if (depth > 0) --depth;
        }
    }
    return std::string_view::npos;
}

bool DataFile::CheckNesting(std::string_view text, int& line, int& column) {
    const size_t at = FirstTooDeep(text);
    if (at == std::string_view::npos) return true;
    // Where it is, for the error: 1-based, a column counting bytes from the line's start.
    line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < at; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    column = static_cast<int>(at - lineStart) + 1;
    return false;
}

}  // namespace Engine
