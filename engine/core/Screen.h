#pragma once

namespace Engine {

// The drawing surface in pixels: the window's size, or --screen in headless runs (default 1080x1920).
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
    static bool fullScreen();
    static void SetFullScreen(bool on);
    // Dots per inch of the display; 0 when unknown.
    static float dpi();
    static void SetDpi(float dpi);
};

}  // namespace Engine
