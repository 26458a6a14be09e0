#pragma once
// One generation of the automaton.
#include <cstdint>

#include "sim/world.h"

namespace zentilo {

// Maps any level into 1-5: above 5 becomes 5, then 0 becomes 1.
constexpr CellLevel clampLevel(std::uint8_t level) {
    if (level > 5) level = 5;
    return level == 0 ? 1 : level;
}

// The compute pass: every cell of next becomes the clamped new level of its
// position, computed from prior alone. An edge joins only when its flag is
// exactly 1.
void computeNextField(const Field& prior, const Settings& settings, Field& next);

// The whole step on the game: the prior copy (and the start snapshot when the
// counter is 0), the new levels, the counter counted on (past 9999 it starts
// again from 0) and the game marked modified. Paints nothing.
void stepGeneration(Game& game);

}  // namespace zentilo
