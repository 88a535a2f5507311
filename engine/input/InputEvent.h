#pragma once
#include <cstdint>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace Engine {

// One event fed to Input: a pointer press, move or release at a position in pixels from the bottom-left,
// a key going down or up, or a piece of text (kept by Input; textBegin and textLength index its buffer).
struct InputEvent {
    enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, Key, Text };
    Type type = Type::PointerMove;
    Vector2 position;
    KeyCode key = KeyCode::None;
    bool down = false;
    uint32_t textBegin = 0;
    uint32_t textLength = 0;
};

}  // namespace Engine
