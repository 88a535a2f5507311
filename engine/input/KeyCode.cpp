/*
 * Maps keys to names and back through one table indexed by the key's numeric value, with a
 * shortcut for single letters and digits. Only ASCII letters are folded, so matching does not
 * depend on the locale.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace Engine {

namespace {

// Must list the keys in enum order. An extra entry fails to compile, but a missing one shifts the
// names after it and leaves an empty one at the end.
constexpr std::array<std::string_view, keyCodeCount> names = {
    "None",
    "Escape", "Space", "Return", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Semicolon", "Quote", "BackQuote", "Comma", "Period",
    "Slash", "Backslash",
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < names.size() ? names[i] : names[0];
}

KeyCode KeyCodeFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = Lower(name[0]);
        // Relies on the letters, and below on the digits, being consecutive in the enum: "c" gives
        // A + 2, which is C.
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    for (size_t i = 1; i < names.size(); ++i)
        if (SameIgnoringCase(names[i], name)) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

}  // namespace Engine
