/*
 * Keeps one shared open flag and passes changes of it to the handler if one is set, otherwise to
 * SDL's text input.
 */
#include "engine/ui/SoftKeyboard.h"

#include <SDL.h>

namespace Engine {

namespace {

struct KeyboardState {
    bool open = false;
    std::function<void(bool)> handler;
};

KeyboardState& keyboardState() {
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
    auto& s = keyboardState();
    // Repeated calls do nothing. The flag changes before the handler runs, so isOpen already gives
    // the new state inside it.
    if (s.open == open) return;
    s.open = open;
    if (s.handler) s.handler(open);
    else Platform(open);
}

}  // namespace

void SoftKeyboard::Open() { Apply(true); }
void SoftKeyboard::Close() { Apply(false); }
bool SoftKeyboard::isOpen() { return keyboardState().open; }
void SoftKeyboard::SetHandler(std::function<void(bool)> handler) { keyboardState().handler = std::move(handler); }

}  // namespace Engine
