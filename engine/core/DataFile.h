#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// The limits every reader of data files keeps (scenes, templates, assets, input scripts, the build list), so
// that a typo or a corrupt download gets an error instead of a hang, a crash or an exhausted memory.
class DataFile {
public:
    // Arrays and objects nested deeper than this are refused before anything parses or walks them.
    static constexpr int kMaxNesting = 256;
    // Bytes; a larger file is refused unread.
    static constexpr uintmax_t kMaxBytes = 64u * 1024u * 1024u;

    // Reads the whole of a regular file of at most kMaxBytes. False, with why ("not a regular file",
    // "larger than 64 MB", "cannot be read"), for anything else: a folder, a device, a FIFO, a missing file.
    static bool Read(const std::string& path, std::string& out, std::string& why);

    // True when text nests arrays and objects no deeper than kMaxNesting (brackets inside strings do not
    // count). Otherwise false, with the 1-based line and column of the first bracket too deep.
    static bool CheckNesting(std::string_view text, int& line, int& column);
};

}  // namespace Engine
