#pragma once
// The save set of any directory, read and written through the program's
// own save: the same lock, the same replacement of the three files, the
// same finishing of an interrupted save; a set that is replaced is first
// kept as a rescue set.
#include <string>

#include "files/io_failure.h"
#include "sim/world.h"

namespace zentilo {

// Writes the game as the set of the directory; a different set that stood
// there is kept as a rescue set, with `why` as its ending. Returns the
// rescue set's directory, or "" when nothing was replaced.
std::string writeSaveSetIn(const std::string& directory, const Game& game, const std::string& why);
// Reads the set as the menu's load does, counter untouched.
void readSaveSetFrom(const std::string& directory, Game& game);
// Both throw IoFailure as the save and the load do; a directory that cannot
// be entered is code 3, path not found.

// The failing file's name, a colon and what went wrong ("file not found",
// "access denied", ...).
std::string describeFailure(const IoFailure& failure);

}  // namespace zentilo
