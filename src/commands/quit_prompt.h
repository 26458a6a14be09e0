#pragma once
// Menu item 11 (and Esc in the menu): the quit prompt and the farewell.
#include "console/console.h"
#include "files/file_calls.h"
#include "savefiles/save_store.h"
#include "sim/world.h"

namespace zentilo {

// Asks in the side panel whether to quit and returns the answer. ESC
// confirms: the screen is cleared, a modified game saved and the farewell
// written. Any other key cancels and brings the menu back, every item plain
// (the menu highlights its own). A failed save throws IoFailure before the
// farewell; an end signal that came during the save ends the program
// instead (FileCalls::checkCancel).
bool confirmQuit(Game& game, Console& console, FileCalls& files, SaveStore& saves);

}  // namespace zentilo
