#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Children in cells of one size, filled left to right and then top to bottom. Without a constraint the
// number of columns is as many as fit the width.
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void CalculateLayout(int axis, const Rect& rect, std::span<const LayoutChild> children) override;
    void SetChildren(int axis, const Rect& rect, std::span<const LayoutChild> children) override;

    // Columns and rows for n children in a rectangle.
    void CellCounts(const Rect& rect, int n, int& columns, int& rows) const;
};

}  // namespace Engine
