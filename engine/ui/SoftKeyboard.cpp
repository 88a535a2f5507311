#include "engine/ui/SoftKeyboard.h"

#include <SDL.h>

namespace Engine {

namespace {

struct KeyboardState {
    bool open = false;
    std::function<void(bool)> handler;
};

KeyboardState& S() {
    static KeyboardState s;
    return s;
}

void Platform(bool open) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (open) SDL_StartTextInput();
    // A desktop keeps text input on for the keys; a phone hides its keyboard.
    else if (SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
}

void Apply(bool open) {
    auto& s = S();
    if (s.open == open) return;
    s.open = open;
    if (s.handler) s.handler(open);
    else Platform(open);
}

}  // namespace

void SoftKeyboard::Open() { Apply(true); }
void SoftKeyboard::Close() { Apply(false); }
bool SoftKeyboard::isOpen() { return S().open; }
void SoftKeyboard::SetHandler(std::function<void(bool)> handler) { S().handler = std::move(handler); }

}  // namespace Engine
