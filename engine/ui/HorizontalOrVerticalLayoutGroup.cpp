/*
 * Lays children out in a run along one axis and aligns or stretches them across the other.
 * CalculateLayout adds up the children's sizes along the run, or takes the largest across it, and
 * stores the totals in the base class. SetChildren reads those totals back to share out the real
 * size, so CalculateLayout must have run first for the same axis and children. Both get each
 * child's sizes from ChildSizes, which keeps the totals and the placement in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/UiRect.h"

namespace Engine {

// A child the group does not control counts with its current size as both min and preferred. Force
// expand still gives it a flexible share of at least 1, which widens its slot but not the child.
void HorizontalOrVerticalLayoutGroup::ChildSizes(const LayoutChild& c, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (!control) {
        min = axis == 0 ? c.rect->sizeDelta.x : c.rect->sizeDelta.y;
        preferred = min;
        flexible = 0.0f;
    } else {
        min = c.min[axis];
        preferred = c.preferred[axis];
        flexible = c.flexible[axis];
    }
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayout(int axis, const Rect&, std::span<const LayoutChild> children) {
    float pad = PaddingAlong(axis);
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0.0f;
    // True when this axis runs across the children: x for a column, y for a row.
    bool alongOther = vertical_ != (axis == 1);
    for (const LayoutChild& c : children) {
        float min, preferred, flexible;
        ChildSizes(c, axis, min, preferred, flexible);
        if (alongOther) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds spacing after every child, so the one after the last is taken off again.
    if (!alongOther && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetLayoutInput(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetChildren(int axis, const Rect& rect, std::span<const LayoutChild> children) {
    float size = axis == 0 ? rect.width : rect.height;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOther = vertical_ != (axis == 1);
    if (alongOther) {
        float inner = size - PaddingAlong(axis);
        for (const LayoutChild& c : children) {
            float min, preferred, flexible;
            ChildSizes(c, axis, min, preferred, flexible);
            // A flexible child fills the inner size, others stop at preferred, and min wins when
            // room is short. With size 200, inner 180, min 20 and preferred 50, the result is 180
            // if flexible and 50 if not.
            float required = std::clamp(inner, min, std::max(min, flexible > 0.0f ? size : preferred));
            float start = StartOffset(axis, rect, required);
            if (control) {
                SetChildAlongAxis(*c.rect, axis, start, required);
            } else {
                float own = axis == 0 ? c.rect->sizeDelta.x : c.rect->sizeDelta.y;
                SetChildAlongAxis(*c.rect, axis, start + (required - own) * alignment);
            }
        }
        return;
    }
    float pos = PaddingStart(axis);
    float flexibleMultiplier = 0.0f;
    float surplus = size - PreferredSize(axis);
    if (surplus > 0.0f) {
        // With no flexible child to take the surplus, the whole run is aligned instead.
        // StartOffset adds the padding itself, so it is removed from the preferred size here.
        if (FlexibleSize(axis) == 0.0f) pos = StartOffset(axis, rect, PreferredSize(axis) - PaddingAlong(axis));
        else if (FlexibleSize(axis) > 0.0f) flexibleMultiplier = surplus / FlexibleSize(axis);
    }
    float minMaxLerp = 0.0f;
    // Between min and preferred, all children grow by the same fraction: size 150 with totals of
    // 100 and 200 gives 0.5. The check above avoids dividing by zero.
    if (MinSize(axis) != PreferredSize(axis))
        minMaxLerp = std::clamp((size - MinSize(axis)) / (PreferredSize(axis) - MinSize(axis)), 0.0f, 1.0f);
    for (const LayoutChild& c : children) {
        float min, preferred, flexible;
        ChildSizes(c, axis, min, preferred, flexible);
        // A surplus of 90 over flexible sizes 1 and 2 gives a multiplier of 30, so they gain 30
        // and 60.
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*c.rect, axis, pos, childSize);
        } else {
            float own = axis == 0 ? c.rect->sizeDelta.x : c.rect->sizeDelta.y;
            SetChildAlongAxis(*c.rect, axis, pos + (childSize - own) * alignment);
        }
        pos += childSize + spacing;
    }
}

}  // namespace Engine
