#pragma once
// Start-up, the main loop, and the stop after a failed file operation.
#include <functional>

#include "console/console.h"
#include "files/file_calls.h"
#include "program/menu.h"
#include "sim/world.h"

namespace zentilo {

// Runs the program on the console, with its files through the given calls
// and its save set in the given store, until the user quits, Ctrl-Break or a
// failed file operation; returns the exit status. The console is left as the
// program left it, for the caller to bring the device up to date.
int runProgram(Game& game, Console& console, ProgramFiles files);
// The same on the given files and save set, ending with ProgramExit (status
// and line) in every way but the confirmed quit, after which it returns.
void runProgramUntilExit(Game& game, Console& console, ProgramFiles files);

// Start-up: the console, the world, the default settings and the first screen.
void startUp(Game& game, Console& console);

// One pass of the main loop: highlight, status, park the cursor, read a key
// and act on it. Returns true when the user has confirmed quitting.
bool runMainLoopPass(Game& game, MenuState& menu, Console& console, ProgramFiles files);

// Runs the work; a file operation that fails in it stops it as it stops the
// program: "Runtime error NNN at SSSS:OOOO." and a line end at the cursor,
// over whatever the screen shows, then ProgramExit with the code.
void stopOnFailedFileOperation(Console& console, const std::function<void()>& work);

}  // namespace zentilo
