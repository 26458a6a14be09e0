#pragma once
// Menu item 6, the field editor: draws on the live field cell by cell under
// an editor cursor that starts at the top left cell on every entry.
#include "console/console.h"
#include "sim/world.h"

namespace zentilo {

// Runs the editor until ESC, then repaints the field and the menu and marks
// the game modified. Arrows move the cursor, 1-5 set the cell's level, Enter
// steps it through 1, 2, 3, 4, 5, 1 (a level outside 1-5 from a damaged
// field file is left alone), Space empties the field.
void runEditor(Game& game, Console& console);

// How long the idle paint shows each of its two marks unless a key comes.
constexpr int kIdleMarkMs = 250;

}  // namespace zentilo
