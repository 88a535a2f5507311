#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Children placed left to right and wrapped into rows that fit the width inside the padding, spacing.x apart
// in a row and spacing.y between rows. A row is as tall as its tallest child; rows line up as childAlignment
// says (horizontally within the width, the block of rows vertically), children sit at the top of their row.
// With childControl on an axis children get their preferred size there, otherwise they keep their own.
class FlowLayoutGroup : public LayoutGroup {
public:
    Vector2 spacing;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void CalculateLayout(int axis, const Rect& rect, std::span<const LayoutChild> children) override;
    void SetChildren(int axis, const Rect& rect, std::span<const LayoutChild> children) override;

private:
    float ChildSize(const LayoutChild& c, int axis) const;
    // Splits the children into rows for the rectangle's width: the index each row starts at, its width and
    // its height; returns the height of all rows.
    float Rows(const Rect& rect, std::span<const LayoutChild> children) const;
    struct Row {
        size_t first;
        float width, height;
    };
    mutable std::vector<Row> rows_;
};

}  // namespace Engine
