#pragma once
#include <span>

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class UiRect;

// A child as a layout group sees it: its rectangle and the sizes it asks for (already combined from its
// components), per axis.
struct LayoutChild {
    UiRect* rect;
    float min[2];
    float preferred[2];
    float flexible[2];
};

// Base of the components that place their object's active children (those with a UiRect that do not ignore
// layout), in child order. The layout pass asks each group, per axis (x first), for the sizes it needs and
// then lets it place its children inside its rectangle: a placed child is anchored to the group's top-left
// corner on that axis. The group in turn tells its own parent and size fitter the sizes it needs.
class LayoutGroup : public Behaviour, public ILayoutElement {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Engine internals, run by the layout pass.
    virtual void CalculateLayout(int axis, const Rect& rect, std::span<const LayoutChild> children) = 0;
    virtual void SetChildren(int axis, const Rect& rect, std::span<const LayoutChild> children) = 0;

    float MinSize(int axis) const override { return totalMin_[axis]; }
    float PreferredSize(int axis) const override { return totalPreferred_[axis]; }
    float FlexibleSize(int axis) const override { return totalFlexible_[axis]; }

    // Puts child at pos from the group's left (axis 0) or top (axis 1) edge, with a size or keeping its own.
    static void SetChildAlongAxis(UiRect& child, int axis, float pos, float size);
    static void SetChildAlongAxis(UiRect& child, int axis, float pos);

protected:
    void SetLayoutInput(int axis, float min, float preferred, float flexible);
    // Where content of that size (padding excluded) starts from the left or top edge, aligned as childAlignment.
    float StartOffset(int axis, const Rect& rect, float requiredWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    float PaddingAlong(int axis) const { return axis == 0 ? padding.horizontal() : padding.vertical(); }
    float PaddingStart(int axis) const { return axis == 0 ? padding.left : padding.top; }

private:
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {-1, -1};
};

}  // namespace Engine
