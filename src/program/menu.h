#pragma once
// The main menu's key handling and the dispatch of its eleven commands.
#include <cstdint>

#include "console/console.h"
#include "files/file_calls.h"
#include "savefiles/save_store.h"
#include "sim/world.h"

namespace zentilo {

// The menu's own state: the highlighted item, 1-11. It lives as long as the
// main loop, so the menu comes back on the item that was run.
struct MenuState {
    int choice = 1;
};

// What the commands read and write: the file calls (the help text, and the
// program's checks whether it is ending) and the save set.
struct ProgramFiles {
    FileCalls& calls;
    SaveStore& saves;
};

// Enter runs the highlighted command, Esc opens the quit prompt, Up and Down
// (or 'H' and 'P') move the highlight round the eleven items; any other code,
// the 0 of an arrow among them, does nothing. The code is tested as it was
// given, so a key that a command reads meanwhile causes nothing here.
// Returns true when the user has confirmed quitting.
bool handleMenuKey(Game& game, MenuState& menu, Console& console, ProgramFiles files, std::uint8_t key);
// Runs the command of the highlighted item; a choice outside 1-11 does
// nothing. Returns true when the user has confirmed quitting.
bool runMenuChoice(Game& game, MenuState& menu, Console& console, ProgramFiles files);

}  // namespace zentilo
