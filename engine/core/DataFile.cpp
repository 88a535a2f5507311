#include "engine/core/DataFile.h"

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

bool DataFile::CheckNesting(std::string_view text, int& line, int& column) {
    int depth = 0, l = 1, c = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (ch == '\n') {
            ++l;
            c = 0;
        } else {
            ++c;
        }
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
            continue;
        }
        if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > kMaxNesting) {
                line = l;
                column = c;
                return false;
            }
        } else if (ch == ']' || ch == '}') {
            if (depth > 0) --depth;
        }
    }
    return true;
}

}  // namespace Engine
