#pragma once
// Menu item 11 (and Esc in the menu): the quit prompt and the farewell.
#include "console/console.h"
#include "files/file_calls.h"
#include "sim/world.h"

namespace zentilo {

// Asks in the side panel whether to quit. ESC confirms: the screen is
// cleared, a modified game saved, the farewell written and quitRequested
// set. Any other key cancels and brings the menu back. A failed save throws
// IoFailure before the farewell.
void confirmQuit(Game& game, Console& console, FileCalls& files);

}  // namespace zentilo
