/*
 * Holds what the layout groups share: the stored size totals, the alignment arithmetic and the
 * writing of child rectangles. Derived groups find a start with StartOffset and pass positions to
 * SetChildAlongAxis, which touches one axis only.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/UiRect.h"

namespace Engine {

void LayoutGroup::SetChildAlongAxis(UiRect& child, int axis, float pos, float size) {
    if (axis == 0) {
        child.anchorMin.x = child.anchorMax.x = 0.0f;
        child.sizeDelta.x = size;
        child.anchoredPosition.x = pos + size * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1.0f;
        child.sizeDelta.y = size;
        // Positions count down from the top while y points up: pos 10, size 40 and pivot 0.5 give
        // -30.
        child.anchoredPosition.y = -pos - size * (1.0f - child.pivot.y);
    }
}

void LayoutGroup::SetChildAlongAxis(UiRect& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, axis == 0 ? child.sizeDelta.x : child.sizeDelta.y);
}

void LayoutGroup::SetLayoutInput(int axis, float min, float preferred, float flexible) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
}

float LayoutGroup::StartOffset(int axis, const Rect& rect, float requiredWithoutPadding) const {
    float required = requiredWithoutPadding + PaddingAlong(axis);
    float available = axis == 0 ? rect.width : rect.height;
    // Width 200, content 100 and padding 10 per side leave 80; a fraction of 0.5 starts at 50.
    // Oversized content makes the remainder negative and shifts the start back.
    return PaddingStart(axis) + (available - required) * AlignmentOnAxis(axis);
}

}  // namespace Engine
