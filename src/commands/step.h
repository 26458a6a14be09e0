#pragma once
// Menu item 1: one generation.
#include "console/console.h"
#include "sim/world.h"

namespace zentilo {

// The step with its painting: the status line (the loop's text while the
// loop runs, else blank), then the counter and the whole field.
void nextGeneration(Game& game, Console& console);

}  // namespace zentilo
