#pragma once
// Menu item 2: generations one after another until a key is pressed.
#include "console/console.h"
#include "sim/world.h"

namespace zentilo {

// Steps while no key waits, each step showing the loop's status text and
// followed by the base delay (in kDelayUnitMs units); the key that stops it
// is consumed.
void runLoop(Game& game, Console& console);

}  // namespace zentilo
