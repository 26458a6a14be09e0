#pragma once
// Menu item 9: the saved game back from the save set.
#include "console/console.h"
#include "savefiles/save_store.h"
#include "sim/world.h"

namespace zentilo {

// Shows "Lataan...", reads the save set and paints the field and the counter
// (a loaded counter above 9999 becomes 0). A failed file operation throws
// IoFailure with the status line still showing "Lataan...".
void loadGame(Game& game, Console& console, SaveStore& saves);

}  // namespace zentilo
