#pragma once
// Menu item 5, the options screen: three yes-or-no questions, always in the
// same order, each answered by one key code.
#include "console/console.h"
#include "sim/world.h"

namespace zentilo {

// Asks about joining the left and right edges, joining the top and bottom
// edges and counting a cell's own level, then redraws the menu. Each answer
// is one key code: "K"/"k" set the flag to 1, "E"/"e" to 0, any other code
// leaves it.
void runOptions(Game& game, Console& console);

}  // namespace zentilo
