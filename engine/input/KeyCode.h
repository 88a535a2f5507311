#pragma once
#include <cstdint>
#include <string_view>

namespace Engine {

// Keys the engine reports. Names (KeyCodeName) are the ones input scripts use: "Escape", "A", "Alpha1",
// "LeftControl".
enum class KeyCode : uint8_t {
    None,
    Escape, Space, Return, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, BackQuote, Comma, Period, Slash, Backslash,
    Count
};

constexpr int keyCodeCount = static_cast<int>(KeyCode::Count);

// The key's name; "None" for None and for values out of range.
std::string_view KeyCodeName(KeyCode key);
// The key of a name, ignoring case; a single letter or digit names its key ("a", "7"). None when unknown.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace Engine
