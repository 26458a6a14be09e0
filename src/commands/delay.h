#pragma once
// Menu item 4, the delay screen: sets the loop's pause after each
// generation, in units of kDelayUnitMs (sim/world.h), with the up and down
// arrows.
#include "console/console.h"
#include "sim/world.h"

namespace zentilo {

// Runs the screen until ESC, then redraws the menu. The delay changes at once,
// key by key; the game is not marked modified.
void runDelay(Game& game, Console& console);

}  // namespace zentilo
