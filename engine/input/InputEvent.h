#pragma once
#include <cstdint>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace Engine {

// One event fed to Input: a pointer press, move or release at a position in pixels from the bottom-left,
// a key going down or up, a piece of text (kept by Input; textBegin and textLength index its buffer), or a
// wheel or trackpad scroll of scrollDelta (wheel steps, y up is away from the user; position is unused).
struct InputEvent {
    enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, Key, Text, Scroll };
    Type type = Type::PointerMove;
    Vector2 position;
    Vector2 scrollDelta;
    KeyCode key = KeyCode::None;
    bool down = false;
    uint32_t textBegin = 0;
    uint32_t textLength = 0;
};

}  // namespace Engine
