#pragma once
// Menu item 1: one generation.
#include "console/console.h"
#include "screen/painting.h"
#include "sim/world.h"

namespace zentilo {

// The step with its painting: the given status text (blank from the menu,
// the loop's text from the loop), then the counter and the whole field.
void nextGeneration(Game& game, Console& console, StatusCode status);

}  // namespace zentilo
