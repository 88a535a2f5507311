#pragma once
#include <string>
#include <string_view>

#include "game/data/UntypedValue.h"

namespace TarvoGames::Internal::DataBank {

// Composite formatting with one argument: "{0}" is the value's text form; "{0,W}" pads it to W characters
// (right-aligned, left-aligned for negative W); "{0:S}" formats numbers by S ("F2", "N0", "D3", "E2",
// "P1", "X4", "G", or a pattern such as "0.00" or "#,##0.#"), applied to each component of a vector;
// "{{" and "}}" are braces. Text outside the items is copied.
class CompositeFormat {
public:
    // Appends the result to out. False, with the reason in error, for a malformed format (an unclosed or
    // stray brace, an argument index other than 0, a bad or too
    // large width); out then holds what was formatted so far.
    static bool Format(std::string_view format, const UntypedValue& arg0, std::string& out, std::string& error);
    // The value formatted by one format item (the S of "{0:S}").
    static void AppendFormatted(std::string& out, const UntypedValue& value, std::string_view format);
};

}  // namespace TarvoGames::Internal::DataBank
