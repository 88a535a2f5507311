#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Rect.h"

namespace Engine {

// Keeps its rectangle inside the screen's safe area (what notches and rounded corners leave), by setting its
// anchors to the safe area's share of the screen on the chosen axes before each layout. Meant for a
// full-screen rectangle directly under a root canvas; the offsets are left to the designer (0 fills it).
class SafeAreaFitter : public Behaviour {
public:
    // Inset by the left and right margins.
    bool conformX = false;
    // Inset by the top and bottom margins.
    bool conformY = true;

    // The safe area in pixels from the bottom-left; the whole screen unless the platform set one.
    static Rect safeArea();
    // The platform's report; an empty rectangle goes back to the whole screen.
    static void SetSafeArea(const Rect& pixels);
};

}  // namespace Engine
