#pragma once
// Where things stand on the 80 x 25 screen, as (column, row) from (1, 1).
namespace zentilo::layout {

// The title line, the frame round the field and the legend below it.
constexpr int kFrameLeft = 1;
constexpr int kFrameRight = 57;
constexpr int kFrameTop = 3;
constexpr int kFrameBottom = 22;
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
