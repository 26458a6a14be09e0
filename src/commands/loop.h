#pragma once
// Menu item 2: generations one after another until a key is pressed.
#include "console/console.h"
#include "sim/world.h"

namespace zentilo {

// Steps while no key waits, pausing the base delay (20 ms units) after each
// step; the key that stops it is consumed.
void runLoop(Game& game, Console& console);

}  // namespace zentilo
