#pragma once
// Menu item 10, the help viewer: the help text, 22 lines a page on the whole
// screen, until ESC at a page's prompt; then the normal screen is painted
// again.
#include "console/console.h"
#include "files/file_calls.h"
#include "sim/world.h"

namespace zentilo {

inline constexpr const char* kHelpFileName = "zentilo.txt";

// A failed file operation throws IoFailure.
void runHelp(Game& game, Console& console, FileCalls& files);

}  // namespace zentilo
