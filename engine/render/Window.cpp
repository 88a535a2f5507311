/*
 * Opens one SDL window with an OpenGL context, gives RenderModule a device for it, and turns SDL
 * events into Input, Screen and Application calls. All functions share one process-wide
 * WindowState, whose non-null window means open. Open has to succeed before PumpEvents, Present or
 * SetTextInput do anything. Mouse and touch feed a single pointer, and whichever presses first
 * holds it until its release. Full screen is a wish kept in Screen, which PumpEvents carries out
 * once the event queue is empty.
 */
#include "engine/render/Window.h"

#include <algorithm>

#include <SDL.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/GlDevice.h"
#include "engine/render/GlInternal.h"
#include "engine/render/RenderModule.h"

namespace Engine {

namespace {

// What Close has to undo, plus the pointer state kept between pumps. The device belongs to
// RenderModule; the pointer here is for queries and is cleared in Close. primaryFinger has meaning
// only while touchActive is set.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlDevice* device = nullptr;
    bool gles = false;
    bool vsync = false;
    bool fullScreen = false;
    int samples = 0;
    bool mouseDown = false;
    bool touchActive = false;
    SDL_FingerID primaryFinger = 0;
};

WindowState& windowState() {
    static WindowState s;
    return s;
}

// The three range checks rely on KeyCode listing letters, digits and F1 to F12 consecutively in
// SDL's order: SDLK_c is 2 past SDLK_a and so gives A + 2. Keys without a match give None, which
// PumpEvents does not pass on.
KeyCode ToKeyCode(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        // The keypad's Enter is reported as Return, so callers cannot tell the two apart.
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        default: return KeyCode::None;
    }
}

void UpdateScreenSize() {
    int w = 0, h = 0;
    // Asks for the drawable size in pixels, which on a high-density display is larger than the
    // window size in points. A size of zero is ignored and the last good one stays.
    SDL_GL_GetDrawableSize(windowState().window, &w, &h);
    if (w > 0 && h > 0) Screen::SetSize(w, h);
}

// Window coordinates (from the top-left, in points) to screen pixels from the bottom-left.
Vector2 MousePixels(int x, int y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(windowState().window, &ww, &wh);
    // Scales points to pixels: in a window 400 points wide with 800 pixels, x = 100 becomes 200.
    // The guard against zero avoids a division by zero.
    float sx = static_cast<float>(Screen::width()) / static_cast<float>(ww > 0 ? ww : 1);
    float sy = static_cast<float>(Screen::height()) / static_cast<float>(wh > 0 ? wh : 1);
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy};
}

// Touch positions come as fractions of the window from the top-left.
Vector2 TouchPixels(float x, float y) {
    return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
}

// The largest 9:16 portrait size that fits 90 % of the display's height and its usable width.
void FitDisplay(int& width, int& height) {
    SDL_Rect usable{};
    SDL_DisplayMode mode{};
    int dh = 0, dw = 0;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        dw = usable.w;
        dh = usable.h;
    } else if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) {
        dw = mode.w;
        dh = mode.h;
    } else {
        return;  // no display to measure: the given size stays
    }
    // Integer arithmetic rounds down: a usable area of 1920 x 1080 gives h = 972 and w = 546.
    int h = dh * 9 / 10;
    int w = h * 9 / 16;
    // Too narrow for that height, so the width decides: with 400 x 1000 usable, w would be 506, so
    // it becomes 400 and h becomes 711.
    if (w > dw) {
        w = dw;
        h = w * 16 / 9;
    }
    // On a tiny result the caller's size is left as it was.
    if (w >= 16 && h >= 16) {
        width = w;
        height = h;
    }
}

// Asks for OpenGL ES 3.0 or desktop 3.3 core on the existing window. A failure is appended to why,
// so that the final error lists every attempt, and s.gles is set only on success.
bool TryContext(bool gles, std::string& why) {
    auto& s = windowState();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        why += std::string(gles ? "OpenGL ES 3.0: " : "OpenGL 3.3 core: ") + SDL_GetError() + "; ";
        return false;
    }
    s.gles = gles;
    return true;
}

void ApplyFullScreen(bool on) {
    auto& s = windowState();
    if (s.fullScreen == on) return;
    if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("full screen is not available: ") + SDL_GetError());
        // Puts the wish back to the real state; otherwise PumpEvents would see a difference and
        // try again, with a warning, on every pump.
        Screen::SetFullScreen(s.fullScreen);
        return;
    }
    s.fullScreen = on;
    // The window has a new size now, and waiting for the size event would leave Screen out of date
    // until the next pump.
    UpdateScreenSize();
}

}  // namespace

// Does nothing and succeeds if a window is already open. On failure it fills error, destroys what
// it made and shuts the video subsystem down again, so it can be called anew.
bool Window::Open(const WindowOptions& o, std::string& error) {
    auto& s = windowState();
    if (s.window) return true;
    // Touches are handled as touches; SDL would also pass them on as mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video does not start: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // High-density drawing makes pixels and window points differ, which is why mouse positions go
    // through MousePixels.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int width = o.width, height = o.height;
    if (o.fitDisplay) FitDisplay(width, height);
    std::string why;
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    // Phones offer OpenGL ES, so it is tried first there whatever the options say.
    const bool glesFirst = true;
#else
    const bool glesFirst = o.preferGles;
#endif
    // Multisampled first; a display without multisampled formats gets a plain window.
    bool ok = false;
    // With o.samples = 4 the tries are 4, then 0. With 0 the first try is already the plain one,
    // and the breaks below keep it from running twice.
    for (int samples : {std::clamp(o.samples, 0, 16), 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    flags);
        if (!s.window) {
            why += std::string("the window does not open: ") + SDL_GetError() + "; ";
            if (samples == 0) break;
            continue;
        }
        // Each window gets both kinds of context before it is given up; the second call runs only
        // if the first failed.
        ok = TryContext(glesFirst, why) || TryContext(!glesFirst, why);
        if (ok) {
            s.samples = samples;
            break;
        }
        // Multisampling is part of the window's pixel format, so the next try needs a new window.
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        if (samples == 0) break;
    }
    if (!s.window) {
        error = why.empty() ? std::string("the window does not open") : why;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    const char* missing = nullptr;
    // A context may exist and still lack a needed function. The lookup runs after the context was
    // created, since that is what makes it current.
    if (ok && !Gl::Load(SDL_GL_GetProcAddress, missing)) {
        why += std::string("the context lacks ") + missing;
        SDL_GL_DeleteContext(s.context);
        s.context = nullptr;
        ok = false;
    }
    // The loop keeps a window only together with a context, so this point is reached only when
    // Gl::Load failed.
    if (!ok) {
        error = "no OpenGL context: " + why;
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Records what was achieved and not what was asked for: vsync stays false when the driver
    // refuses the interval.
    s.vsync = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    s.fullScreen = o.fullScreen;
    Screen::SetFullScreen(o.fullScreen);
    UpdateScreenSize();
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
    auto device = std::make_unique<GlDevice>(s.gles);
    // The raw pointer is taken before ownership moves to RenderModule below; the log line likewise
    // needs the device before the move.
    s.device = device.get();
    int sampleCount = 0;
    // The driver may grant a different number of samples than requested, so the real number is
    // read back; the request is used only if that fails.
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &sampleCount) != 0) sampleCount = s.samples;
    s.samples = sampleCount;
    Log::Info("graphics: " + device->versionString() + " on " + device->rendererString() +
              (s.vsync ? ", vsync" : ", no vsync") +
              (sampleCount > 1 ? ", " + std::to_string(sampleCount) + "x multisampling" : ""));
    RenderModule::Install();
    RenderModule::SetDevice(std::move(device));
    SDL_StartTextInput();
    Application::NotifyFocus(true);
    return true;
}

bool Window::isOpen() { return windowState().window != nullptr; }

// Undoes Open in reverse order: device, context, window, video subsystem.
void Window::Close() {
    auto& s = windowState();
    if (!s.window) return;
    RenderModule::SetDevice(nullptr);  // frees the GL objects while the context is current
    s.device = nullptr;
    SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    // Resets the pointer flags too, so a press held while closing does not block input in a window
    // opened later.
    s = WindowState{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Drains all waiting events, then brings the window in line with Screen's full-screen wish.
// Minimising and going to the background both report a pause, restoring and returning both end it.
void Window::PumpEvents() {
    auto& s = windowState();
    if (!s.window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Application::Quit(0); break;
            case SDL_APP_WILLENTERBACKGROUND: Application::NotifyPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: Application::NotifyPause(false); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Application::NotifyFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: Application::NotifyFocus(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED: Application::NotifyPause(true); break;
                    case SDL_WINDOWEVENT_RESTORED: Application::NotifyPause(false); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes from touches are dropped, as the finger events
                // already cover them, and a press is ignored while a finger holds the pointer.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || s.touchActive) break;
                s.mouseDown = true;
                Input::FeedPointerDown(MousePixels(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release counts only if its press was accepted, so Input gets no pointer-up
                // without a pointer-down from the mouse.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !s.mouseDown) break;
                s.mouseDown = false;
                Input::FeedPointerUp(MousePixels(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || s.touchActive) break;
                Input::FeedPointerMove(MousePixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // The precise fields keep a trackpad's fractions of a step; SDL's y is positive away from the user.
                Vector2 delta{e.wheel.preciseX, e.wheel.preciseY};
                // With flipped scrolling SDL reports both axes reversed; negating them restores
                // one meaning of the sign for Input.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
                Input::FeedScroll(delta);
                break;
            }
            case SDL_FINGERDOWN:
                // Further fingers are ignored until the primary one lifts, and a finger does not
                // take over from a held mouse button.
                if (s.touchActive || s.mouseDown) break;
                s.touchActive = true;
                s.primaryFinger = e.tfinger.fingerId;
                Input::FeedPointerDown(TouchPixels(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (s.touchActive && e.tfinger.fingerId == s.primaryFinger)
                    Input::FeedPointerMove(TouchPixels(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (!s.touchActive || e.tfinger.fingerId != s.primaryFinger) break;
                s.touchActive = false;
                Input::FeedPointerUp(TouchPixels(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                // SDL repeats key-down while a key is held; Input gets just the first.
                if (down && e.key.repeat) break;
                if (down && e.key.keysym.sym == SDLK_F11) {
                    // Changes the wish only; the window follows after the loop, so F11 and game
                    // code that sets Screen's flag take the same path.
                    Screen::SetFullScreen(!Screen::fullScreen());
                    break;
                }
                KeyCode k = ToKeyCode(e.key.keysym.sym);
                if (k != KeyCode::None) Input::FeedKey(k, down);
                break;
            }
            // Typed characters come separately from keys, already shaped by the keyboard layout,
            // and arrive only while text input is on. Open turns it on.
            case SDL_TEXTINPUT: Input::FeedText(e.text.text); break;
            default: break;
        }
    }
    // Compared after the loop, so two toggles within one pump cancel out without switching the
    // window.
    if (Screen::fullScreen() != s.fullScreen) ApplyFullScreen(Screen::fullScreen());
}

void Window::Present() {
    if (windowState().window) SDL_GL_SwapWindow(windowState().window);
}

void Window::SetTextInput(bool on) {
    if (!windowState().window) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

bool Window::vsync() { return windowState().vsync; }
bool Window::isGles() { return windowState().gles; }
// Empty while no device exists, that is before Open succeeds and after Close.
std::string Window::graphicsVersion() { return windowState().device ? windowState().device->versionString() : ""; }
std::string Window::graphicsDeviceName() { return windowState().device ? windowState().device->rendererString() : ""; }

}  // namespace Engine
