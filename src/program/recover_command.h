#pragma once
// `zentilo --recover`: a rescue set made the saved game of the current
// directory, without a terminal screen; and `--recover --list`.
#include <string>

namespace zentilo {

// The rescue set of that name, or the newest when the name is empty, becomes
// the save set here, through the save's own lock and replacement; a set
// already here is kept as a rescue set first. Says what it did on standard
// output, and why not on standard error; 0, or 1 when there was nothing to
// recover or the directory could not take the set.
int recoverCommand(const std::string& name);
// The rescue sets, newest first, one a line: name, time, generation, the
// ending that made it and the directory it was made in; 1 when there is none.
int listRescueSetsCommand();

}  // namespace zentilo
