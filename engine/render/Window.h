#pragma once
#include <string>

namespace Engine {

struct WindowOptions {
    // Pixels; a phone-shaped portrait window by default.
    int width = 540;
    int height = 960;
    // Instead of width and height: the largest 9:16 portrait window whose height fits 90 % of the display's
    // (and whose width fits the display's), for a desktop that shows the game as a phone would.
    bool fitDisplay = false;
    // Multisampling of the window's frames (4: four samples a pixel, smooth edges); 0 for none. Where the
    // display offers none, the window opens without it.
    int samples = 4;
    bool fullScreen = false;
    bool resizable = true;
    // Wait for the display between frames.
    bool vsync = true;
    std::string title = "Whip";
    // Ask for OpenGL ES 3.0 first (what phones have); otherwise OpenGL 3.3 core first.
    bool preferGles = false;
};

// The game's one window: an SDL window with an OpenGL 3.3 core context (OpenGL ES 3.0 where that is what
// there is), whose GL device draws the frames. Its events feed the input module (the left mouse button
// and the first touch are the primary pointer, the wheel is Input's scroll), resizes set the Screen size,
// focus and pause go to the Application, closing it asks the Application to quit. F11 toggles full screen,
// as Screen::SetFullScreen does. Without a display SDL draws off screen, so windowed runs and screenshots
// work on build machines. Main thread only.
class Window {
public:
    // Opens the window and makes its device the render device. False, with the reason in error, when no
    // window or context can be had (nothing is left open then).
    static bool Open(const WindowOptions& options, std::string& error);
    static bool isOpen();
    // Puts the null device back and closes the window.
    static void Close();

    // Handles every waiting event.
    static void PumpEvents();
    // Shows the frame drawn last (waiting for the display when vsync is on).
    static void Present();

    // Typed text arrives (and a phone shows its keyboard) only while this is on; it is on after Open.
    static void SetTextInput(bool on);

    static bool vsync();
    // What the context reports, e.g. "4.5 (Core Profile) Mesa 22.3.6" and "llvmpipe (LLVM 15.0.6, 256 bits)".
    static std::string graphicsVersion();
    static std::string graphicsDeviceName();
    // Whether the context is OpenGL ES.
    static bool isGles();
};

}  // namespace Engine
