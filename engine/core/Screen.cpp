#include "engine/core/Screen.h"

namespace Engine {

namespace {
struct ScreenState {
    int width = 1080, height = 1920;
    bool fullScreen = false;
    float dpi = 0;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
void Screen::SetSize(int w, int h) {
    S().width = w > 0 ? w : 1;
    S().height = h > 0 ? h : 1;
}
bool Screen::fullScreen() { return S().fullScreen; }
void Screen::SetFullScreen(bool on) { S().fullScreen = on; }
float Screen::dpi() { return S().dpi; }
void Screen::SetDpi(float d) { S().dpi = d; }

}  // namespace Engine
