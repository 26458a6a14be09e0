#pragma once
// What a field holds, in numbers: how many cells stand at each level, and
// how many cells one generation changed.
#include <array>

#include "sim/world.h"

namespace zentilo {

// Cells of level 1 to 5, at index 0 to 4. A loaded field may hold other
// bytes; those are in no count.
using LevelCounts = std::array<int, 5>;

LevelCounts countLevels(const Field& field);
int changedCells(const Field& before, const Field& after);

}  // namespace zentilo
