#pragma once
// One generation of the automaton.
#include <cstdint>

#include "sim/world.h"

namespace zentilo {

// A neighbour position mapped onto the field, or skipped.
struct WrappedPosition {
    std::uint8_t position;
    bool skip;
};

// The whole step: status, copies, new levels, counter, painting, modified.
void nextGeneration();

// The new level of one cell before clamping, from priorField and the settings
// alone: the neighbour total (8-bit, wrapping) judged against the four limits
// in their fixed order. This is the rule as written, cell by cell; the step
// itself uses computeNextField, which must give the same levels.
std::uint8_t newLevel(std::uint8_t column, std::uint8_t row);
// Neighbour column 1-57 / row 3-22 to the column / row to read. An edge joins
// only when its flag is exactly 1.
WrappedPosition wrapColumn(int column);
WrappedPosition wrapRow(int row);

// Maps any level into 1-5: above 5 becomes 5, then 0 becomes 1.
constexpr CellLevel clampLevel(std::uint8_t level) {
    if (level > 5) level = 5;
    return level == 0 ? 1 : level;
}

// The compute pass: every liveField cell becomes clampLevel(newLevel(...)) of
// its position, computed at once over a padded copy of priorField.
void computeNextField();

}  // namespace zentilo
