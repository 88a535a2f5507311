#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle to what its object's components ask for (a layout group: its content; a text:
// its lines), per axis, keeping the anchors: the usual content of a scroll view, or a label that grows.
class ContentSizeFitter : public Behaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    FitMode FitOn(int axis) const { return axis == 0 ? horizontalFit : verticalFit; }
};

}  // namespace Engine
