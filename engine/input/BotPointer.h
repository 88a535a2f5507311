#pragma once
#include "engine/math/Vector2.h"

namespace Engine {

// The pointer as a bot works it: pressed at a pixel, moved, and lifted where it last was, fed through Input
// as a finger would be (seen from the next frame's Input phase). Pixels from the bottom-left corner.
class BotPointer {
public:
    void Down(Vector2 pixel);
    void Move(Vector2 pixel);
    void Up();
    bool pressed() const { return pressed_; }
    Vector2 position() const { return position_; }

private:
    Vector2 position_;
    bool pressed_ = false;
};

}  // namespace Engine
