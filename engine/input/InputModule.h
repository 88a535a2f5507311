#pragma once

namespace Engine {

// Plugs pointer and keyboard input into the frame loop: each Input phase feeds the due events of a playing
// script, applies what was fed since the last frame and records it when asked. Install is idempotent.
class InputModule {
public:
    static void Install();
};

}  // namespace Engine
