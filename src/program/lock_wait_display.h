#pragma once
// What the screen shows while a save or a load waits for another Zentilo
// that holds the save directory's lock.
#include "console/console.h"
#include "files/file_calls.h"

namespace zentilo {

// The status line says who waits, at once and as the wait goes on; Esc gives
// the wait up (false), Ctrl-C and the end signals end the program as
// anywhere. When the wait is over the status line is as it was: "Lataan..."
// for a load, blank on the screen a save has cleared.
bool showLockWait(Console& console, FileCalls::LockWait event, bool saving);

}  // namespace zentilo
