#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

// Cuts what its descendants draw to its own rectangle, and ignores touches on them outside it (the viewport
// of a scroll view). Nested masks cut to their overlap. Rectangles are cut as they lie on the screen; a turned
// mask cuts to the screen box around it.
class RectMask : public Behaviour {};

}  // namespace Engine
