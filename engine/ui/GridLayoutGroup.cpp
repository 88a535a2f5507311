/*
 * Sizes and places children in a grid of equal cells, one axis at a time. CalculateLayout reports
 * the size the grid wants through SetLayoutInput, and SetChildren then writes each child's
 * position and size on that axis. Both take their counts from CellCounts, except the width
 * request, which is worked out before any width is known. Width must be settled before height,
 * because without a constraint the row count follows from rect.width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiRect.h"

namespace Engine {

namespace {
// Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
}  // namespace

void GridLayoutGroup::CellCounts(const Rect& rect, int n, int& columns, int& rows) const {
    int count = std::max(constraintCount, 1);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = count;
        rows = std::max(CeilDiv(n, columns), 1);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
        columns = std::max(CeilDiv(n, rows), 1);
    } else {
        float step = cellSize.x + spacing.x;
        // The last column has no spacing after it, so one spacing is added before dividing: a
        // width of 320 without padding, cells of 100 and spacing 10 give 330.001 / 110, so 3
        // columns. The 0.001 keeps float rounding from losing a column on an exact fit.
        columns = step > 0 ? static_cast<int>(std::floor((rect.width - padding.horizontal() + spacing.x + 0.001f) / step)) : 1;
        columns = std::max(columns, 1);
        rows = std::max(CeilDiv(n, columns), 1);
    }
}

void GridLayoutGroup::CalculateLayout(int axis, const Rect& rect, std::span<const LayoutChild> children) {
    int n = static_cast<int>(children.size());
    int count = std::max(constraintCount, 1);
    if (axis == 0) {
        int minColumns, preferredColumns;
        if (constraint == GridConstraint::FixedColumnCount) {
            minColumns = preferredColumns = count;
        } else if (constraint == GridConstraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(n, count);
        } else {
            minColumns = 1;
            // Prefers a roughly square grid: 10 children ask for 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
        auto width = [&](int columns) {
            return padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
        };
        SetLayoutInput(0, width(minColumns), width(std::max(minColumns, preferredColumns)), -1.0f);
        return;
    }
    int columns, rows;
    CellCounts(rect, n, columns, rows);
    if (constraint == GridConstraint::FixedRowCount) rows = count;
    float height = padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    SetLayoutInput(1, height, height, -1.0f);
}

void GridLayoutGroup::SetChildren(int axis, const Rect& rect, std::span<const LayoutChild> children) {
    int n = static_cast<int>(children.size());
    // Also keeps the clamps below valid, as their upper bound would be 0.
    if (n == 0) return;
    int columns, rows;
    CellCounts(rect, n, columns, rows);
    int usedColumns = std::clamp(columns, 1, n);
    // Only occupied rows count for alignment. Cells fill row by row, so 4 children with 3 fixed
    // rows get 2 columns and occupy 2 rows.
    int usedRows = std::clamp(rows, 1, CeilDiv(n, columns));
    float required = axis == 0 ? usedColumns * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x
                               : usedRows * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y;
    float start = StartOffset(axis, rect, required);
    for (int i = 0; i < n; ++i) {
        int cell = axis == 0 ? i % columns : i / columns;
        float step = axis == 0 ? cellSize.x + spacing.x : cellSize.y + spacing.y;
        SetChildAlongAxis(*children[static_cast<size_t>(i)].rect, axis, start + step * static_cast<float>(cell),
                          axis == 0 ? cellSize.x : cellSize.y);
    }
}

}  // namespace Engine
