/*
 * Tallies a field's cells by level and counts the cells in which two fields differ.
 */
#include "explore/level_counts.h"

namespace zentilo {

LevelCounts countLevels(const Field& field) {
    // Bytes outside 1 to 5 get slots too, which are not returned.
    std::array<int, 256> all{};
    for (CellLevel level : field.cells) ++all[level];
    return {all[1], all[2], all[3], all[4], all[5]};
}

int changedCells(const Field& before, const Field& after) {
    int changed = 0;
    for (int i = 0; i < kFieldCells; ++i) changed += before.cells[i] != after.cells[i];
    return changed;
}

}  // namespace zentilo
