#pragma once
// The rule as it is written, cell by cell: nine neighbour positions, each
// mapped over the edges or skipped, summed in 8 bits and judged against the
// four limits. The step uses the faster computeNextField; tests and
// benchmarks hold the two against each other.
#include <cstdint>

#include "sim/world.h"

namespace zentilo {

// The new level of one cell before clamping, from the prior field and the
// settings alone. A neighbour over an edge is read from the opposite edge
// when that edge's join flag is exactly 1, and skipped otherwise.
std::uint8_t newLevel(const Field& prior, const Settings& settings, std::uint8_t column, std::uint8_t row);

}  // namespace zentilo
