#pragma once
// Menu item 5, the options screen: three yes-or-no questions, always in the
// same order, each answered by one key code.
#include <cstdint>

#include "console/console.h"
#include "sim/world.h"

namespace zentilo {

// Asks about joining the left and right edges, joining the top and bottom
// edges and counting a cell's own level, then redraws the menu.
void runOptions(Game& game, Console& console);

// Waits for one key code: "K"/"k" set the flag to 1, "E"/"e" to 0, any other
// code leaves it. Paints nothing.
void askYesNo(Console& console, std::uint8_t& flag);

}  // namespace zentilo
