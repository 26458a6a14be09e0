#pragma once
// The random field generator.
#include "sim/world.h"

namespace zentilo {

// Fills the live field with a pattern drawn from the game's sequence, sets
// the counter to 0 and marks the game modified. Paints nothing.
void generateRandomField(Game& game);

}  // namespace zentilo
