/*
 * Queues a bot's pointer actions in Input and remembers the last pixel, which Up sends as the
 * place of release.
 */
#include "engine/input/BotPointer.h"

#include "engine/input/Input.h"

namespace Engine {

void BotPointer::Down(Vector2 pixel) {
    position_ = pixel;
    Input::FeedPointerDown(pixel);
    pressed_ = true;
}

void BotPointer::Move(Vector2 pixel) {
    position_ = pixel;
    Input::FeedPointerMove(pixel);
}

void BotPointer::Up() {
    Input::FeedPointerUp(position_);
    pressed_ = false;
}

}  // namespace Engine
