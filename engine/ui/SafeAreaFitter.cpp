/*
 * Holds one shared safe-area rectangle in pixels; until one with positive width and height is
 * stored, reading it gives the current whole screen.
 */
#include "engine/ui/SafeAreaFitter.h"

#include "engine/core/Screen.h"

namespace Engine {

namespace {
Rect& Stored() {
    static Rect r;
    return r;
}
}  // namespace

Rect SafeAreaFitter::safeArea() {
    const Rect& r = Stored();
    if (r.width <= 0.0f || r.height <= 0.0f)
        return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return r;
}

void SafeAreaFitter::SetSafeArea(const Rect& pixels) { Stored() = pixels; }

}  // namespace Engine
