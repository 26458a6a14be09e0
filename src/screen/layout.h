#pragma once
// Where things stand on the 80 x 25 screen, as (column, row) from (1, 1).
#include "sim/world.h"

namespace zentilo::layout {

// The field's cell (0, 0) stands at screen column 2, row 4; every cell is
// one screen position, so this is the one offset between the two.
constexpr int kFieldLeft = 2;
constexpr int kFieldTop = 4;
constexpr int cellColumn(int fieldColumn) { return kFieldLeft + fieldColumn; }
constexpr int cellRow(int fieldRow) { return kFieldTop + fieldRow; }

// The frame runs round the field one position out: columns 1-57, rows 3-22.
constexpr int kFrameLeft = kFieldLeft - 1;
constexpr int kFrameRight = cellColumn(kFieldColumns);
constexpr int kFrameTop = kFieldTop - 1;
constexpr int kFrameBottom = cellRow(kFieldRows);
static_assert(kFrameRight == 57 && kFrameBottom == 22);

// The legend below the field.
constexpr int kLegendColumn = 1;
constexpr int kLegendRow = 24;
constexpr int kLegendDigitsRow = 25;

// The generation counter and the status line, side by side under the field.
constexpr int kCounterColumn = 12;
constexpr int kCounterRow = 24;
constexpr int kStatusColumn = 25;
constexpr int kStatusRow = 24;
constexpr int kStatusWidth = 34;

// The side panel, where the menu and the tool screens live.
constexpr int kPanelColumn = 60;
constexpr int kPanelWidth = 19;  // columns 60-78
constexpr int kPanelFirstRow = 1;
constexpr int kPanelLastRow = 25;
// Most tool screens begin their texts here.
constexpr int kToolFirstRow = 3;

// The menu's item i stands on row 2i + 1: rows 3, 5, ..., 23.
constexpr int menuItemRow(int item) { return 2 * item + 1; }

}  // namespace zentilo::layout
