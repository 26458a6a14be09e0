#pragma once
// Menu item 8: the field that stood when stepping last began from 0.
#include "console/console.h"
#include "sim/world.h"

namespace zentilo {

// Blanks the status line, sets the counter to 0 and brings the start field
// back into the live field; the modified mark is left as it is.
void restoreStartField(Game& game, Console& console);

}  // namespace zentilo
