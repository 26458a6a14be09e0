#pragma once
// The rule as it is written, cell by cell: nine neighbour positions, each
// mapped over the edges or skipped, summed in 8 bits and judged against the
// four limits. The step uses the faster computeNextField; tests and
// benchmarks hold the two against each other.
#include <cstdint>

#include "sim/world.h"

namespace zentilo {

// A neighbour position mapped onto the field, or skipped.
struct WrappedPosition {
    std::uint8_t position;
    bool skip;
};

// The new level of one cell before clamping, from the prior field and the
// settings alone.
std::uint8_t newLevel(const Field& prior, const Settings& settings, std::uint8_t column, std::uint8_t row);
// Neighbour column -1 to 55 / row -1 to 18 to the column / row to read. An
// edge joins only when its flag is exactly 1.
WrappedPosition wrapColumn(const Settings& settings, int column);
WrappedPosition wrapRow(const Settings& settings, int row);

}  // namespace zentilo
