#pragma once
// Menu item 7: a field from the fixed pseudo-random sequence.
#include "console/console.h"
#include "sim/world.h"

namespace zentilo {

// Shows "Generoin...", fills the field, and paints it and the counter (0).
void generateField(Game& game, Console& console);

}  // namespace zentilo
