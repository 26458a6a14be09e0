#pragma once
// The field editor: draws on the live field cell by cell under an editor
// cursor that starts at the top left cell on every entry.
#include <cstdint>

#include "sim/world.h"

namespace zentilo {

// Runs the editor until ESC, then repaints the field and the menu and marks
// the game modified.
void runEditor();

// Stores the level in the cell under the editor cursor and paints that cell.
void setCellLevel(CellLevel level);
// Gives the cell under the editor cursor the next level of 1, 2, 3, 4, 5, 1;
// a level outside 1-5 (from a damaged field file) is left alone.
void cycleCellLevel();
// Empties the whole field and repaints it; the editor cursor keeps its place.
void clearLiveField();

// How long the idle paint shows each of its two marks unless a key comes.
constexpr int kIdleMarkMs = 250;

}  // namespace zentilo
