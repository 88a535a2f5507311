#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"

namespace Engine {

// Scripted pointer and key events, as in an --input or --record file:
//   {"events": [{"frame": 30, "type": "down", "x": 0.5, "y": 0.4},
//               {"frame": 34, "type": "move", "x": 0.6, "y": 0.4}, {"frame": 40, "type": "up"},
//               {"frame": 90, "type": "key", "key": "Escape"}]}
// x and y are screen fractions (0 to 1 from the bottom-left). An event is fed in the Input phase of its
// frame (the first frame of a run is 1). "up" may carry x and y; without them the pointer is released where
// it is. "key" without "down" is a tap: pressed in its frame, released in the next; with "down": true or
// false it is a press or a release only. "text" carries "text", typed characters. "scroll" is a wheel turn
// over wherever the pointer is, {"frame": 50, "type": "scroll", "dy": -2}: "dx" and "dy" in wheel steps (y up
// is away from the user), either may be left out (0) but not both.
class InputScript {
public:
    struct Event {
        enum class Type : uint8_t { Down, Move, Up, Key, Text, Scroll };
        enum class KeyAction : uint8_t { Tap, Press, Release };
        int64_t frame = 1;
        Type type = Type::Move;
        // Screen fractions (double, so that a recorded pixel comes back exactly); for Up only when
        // hasPosition.
        double x = 0, y = 0;
        bool hasPosition = false;
        KeyCode key = KeyCode::None;
        KeyAction keyAction = KeyAction::Tap;
        std::string text;
        // Wheel steps, for Scroll.
        double dx = 0, dy = 0;
    };

    // In frame order; events of one frame in the order they are fed.
    std::vector<Event> events;

    // Reads a script; source names it in errors. On failure returns false, leaves out empty and appends one
    // line per problem ("FILE: events[3]: unknown type \"tap\"").
    static bool Parse(std::string_view json, std::string_view source, InputScript& out,
                      std::vector<std::string>& errors);
    static bool Load(const std::string& path, InputScript& out, std::vector<std::string>& errors);

    // The form Parse reads, one event per line.
    std::string ToJson() const;
    bool Save(const std::string& path, std::string& error) const;
};

}  // namespace Engine
