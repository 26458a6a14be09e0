#pragma once
// The save set of a directory other than the current one, read and written
// through the program's own save: the same lock, the same replacement of
// the three files, the same finishing of an interrupted save.
#include <string>

#include "files/io_failure.h"
#include "sim/world.h"

namespace zentilo {

// Both throw IoFailure as the save does; a directory that cannot be
// entered is code 3, path not found.
void writeSaveSetIn(const std::string& directory, const Game& game);
void readSaveSetFrom(const std::string& directory, Game& game);

// "zensave.cnf: file not found", "zensave.fld: access denied", ...
std::string describeFailure(const IoFailure& failure);

}  // namespace zentilo
