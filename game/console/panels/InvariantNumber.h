#pragma once
#include <string>
#include <string_view>

namespace TarvoGames::TarvoConsole {

// Numbers as the console's text fields show and read them, the same on every device whatever its language: a
// point as decimal separator, no thousands separators, and exponent notation (1E+09, 1E-05) only for
// magnitudes from 1e9 up or below 1e-4.
class InvariantNumber {
public:
    // The shortest text that reads back as the same float.
    static std::string Format(float value);
    static std::string Format(int value);
    // Writes into out, reusing its storage.
    static void Format(float value, std::string& out);
    static void Format(int value, std::string& out);
    // Surrounding white space, a leading sign, a decimal point, an exponent, and commas as thousands
    // separators before the point. False, leaving out as it was, for anything else or a number out of range.
    static bool TryParse(std::string_view text, float& out);
    // Surrounding white space and a leading sign.
    static bool TryParse(std::string_view text, int& out);
};

}  // namespace TarvoGames::TarvoConsole
