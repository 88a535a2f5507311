/*
 * Wraps children into rows and places them. Rows does the splitting for both CalculateLayout,
 * which reports the sizes the group asks for, and SetChildren, which positions the children. rows_
 * is scratch that Rows refills on each call, so no pass relies on rows left by an earlier one.
 * Wrapping depends on rect.width, so the width must be settled before the vertical pass.
 */
#include "engine/ui/FlowLayoutGroup.h"

#include <algorithm>

#include "engine/ui/UiRect.h"

namespace Engine {

float FlowLayoutGroup::ChildSize(const LayoutChild& c, int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    if (control) return std::max(c.min[axis], c.preferred[axis]);
    return axis == 0 ? c.rect->sizeDelta.x : c.rect->sizeDelta.y;
}

// With an inner width of 100, spacing 10 and three children 40 wide, x goes 40, 90, then 140 >
// 100, so the third starts a second row. The small tolerance keeps a row that fills the width
// exactly from wrapping through rounding. A child wider than the whole width still gets a row, as
// a row's first child is taken untested.
float FlowLayoutGroup::Rows(const Rect& rect, std::span<const LayoutChild> children) const {
    rows_.clear();
    float inner = rect.width - padding.horizontal();
    float x = 0.0f;
    for (size_t i = 0; i < children.size(); ++i) {
        float w = ChildSize(children[i], 0), h = ChildSize(children[i], 1);
        if (rows_.empty() || (x > 0.0f && x + spacing.x + w > inner + 1e-3f)) {
            rows_.push_back({i, w, h});
            x = w;
            continue;
        }
        Row& row = rows_.back();
        x += spacing.x + w;
        row.width = x;
        row.height = std::max(row.height, h);
    }
    float height = 0.0f;
    for (const Row& r : rows_) height += r.height;
    // The guard matters: size() is unsigned, so 0 - 1 would wrap to a huge number.
    if (!rows_.empty()) height += spacing.y * static_cast<float>(rows_.size() - 1);
    return height;
}

void FlowLayoutGroup::CalculateLayout(int axis, const Rect& rect, std::span<const LayoutChild> children) {
    if (axis == 0) {
        float widest = 0.0f, all = 0.0f;
        for (const LayoutChild& c : children) {
            float w = ChildSize(c, 0);
            widest = std::max(widest, w);
            all += w;
        }
        if (!children.empty()) all += spacing.x * static_cast<float>(children.size() - 1);
        // The minimum has one child per row, the preferred width all in one row. Widths 40, 60 and
        // 30 with spacing 10 give 60 and 150, plus padding.
        SetLayoutInput(0, padding.horizontal() + widest, padding.horizontal() + all, -1.0f);
        return;
    }
    float height = padding.vertical() + Rows(rect, children);
    SetLayoutInput(1, height, height, -1.0f);
}

void FlowLayoutGroup::SetChildren(int axis, const Rect& rect, std::span<const LayoutChild> children) {
    float block = Rows(rect, children);
    if (axis == 0) {
        float inner = rect.width - padding.horizontal();
        for (size_t r = 0; r < rows_.size(); ++r) {
            size_t end = r + 1 < rows_.size() ? rows_[r + 1].first : children.size();
            // The row's leftover width is shared out by the alignment: inner 100, row 90 and
            // alignment 0.5 start it 5 after the left padding.
            float x = padding.left + (inner - rows_[r].width) * AlignmentOnAxis(0);
            for (size_t i = rows_[r].first; i < end; ++i) {
                float w = ChildSize(children[i], 0);
                if (childControlWidth) SetChildAlongAxis(*children[i].rect, 0, x, w);
                else SetChildAlongAxis(*children[i].rect, 0, x);
                x += w + spacing.x;
            }
        }
        return;
    }
    // The block is offset once as a whole; below, each row moves y on by its own height plus the
    // spacing.
    float y = StartOffset(1, rect, block);
    for (size_t r = 0; r < rows_.size(); ++r) {
        size_t end = r + 1 < rows_.size() ? rows_[r + 1].first : children.size();
        for (size_t i = rows_[r].first; i < end; ++i) {
            if (childControlHeight) SetChildAlongAxis(*children[i].rect, 1, y, ChildSize(children[i], 1));
            else SetChildAlongAxis(*children[i].rect, 1, y);
        }
        y += rows_[r].height + spacing.y;
    }
}

}  // namespace Engine
