/*
 * Keeps the surface size, the full-screen flag and the dpi in one function-local static that the
 * accessors read and write.
 */
#include "engine/core/Screen.h"

namespace Engine {

namespace {
struct ScreenState {
    int width = 1080, height = 1920;
    bool fullScreen = false;
    float dpi = 0;
};
ScreenState& screenState() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return screenState().width; }
int Screen::height() { return screenState().height; }
void Screen::SetSize(int w, int h) {
    // Sizes below 1 are stored as 1, so SetSize(0, 600) gives 1x600.
    screenState().width = w > 0 ? w : 1;
    screenState().height = h > 0 ? h : 1;
}
bool Screen::fullScreen() { return screenState().fullScreen; }
void Screen::SetFullScreen(bool on) { screenState().fullScreen = on; }
float Screen::dpi() { return screenState().dpi; }
void Screen::SetDpi(float d) { screenState().dpi = d; }

}  // namespace Engine
